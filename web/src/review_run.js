// Drives the engine through every position of a game's main line for a
// review: one search at a time, to a fixed depth, in game order, on the
// page's own engine client. No "ucinewgame" goes between the positions, so
// the table filled at one position serves the next. Each position goes out
// as the start and the moves since, so that the engine knows the
// repetitions.
//
// A run reports its progress (positions done, time left) and can be
// cancelled: the running search is stopped and its answer dropped.

// The last scored "info" of a search: what the engine settled on.
function lastScored(records) {
  for (let i = records.length - 1; i >= 0; --i) if (records[i].score) return records[i];
  return null;
}

export class ReviewRun {
  #engine;
  #game;
  #depth;
  #onProgress;
  #cancelled = false;
  #startedAt = 0;

  // engine: an EngineClient; game: { startFen, moves: ['e2e4', ...] };
  // onProgress({ done, total, secondsLeft }) after each position.
  constructor(engine, game, depth, onProgress) {
    this.#engine = engine;
    this.#game = { startFen: game.startFen, moves: game.moves.slice() };
    this.#depth = depth;
    this.#onProgress = onProgress;
  }

  get total() {
    return this.#game.moves.length + 1;
  }

  // Resolves with the engine's result for each position ({ score, pv }),
  // or null once cancelled; rejects when the engine stops answering.
  async run() {
    this.#startedAt = performance.now();
    const positions = [];
    for (let ply = 0; ply < this.total; ++ply) {
      const result = await this.#analyse(ply);
      if (this.#cancelled) return null;
      positions.push(result);
      this.#report(positions.length);
    }
    return positions;
  }

  // Stops the running search; run() resolves with null once the engine has
  // answered it.
  cancel() {
    if (this.#cancelled) return;
    this.#cancelled = true;
    this.#engine.cancel();
  }

  async #analyse(ply) {
    const records = [];
    const position = { fen: this.#game.startFen, moves: this.#game.moves.slice(0, ply) };
    const answer = await this.#engine.search(position, { depth: this.#depth }, (record) => {
      if (record.kind === 'info') records.push(record);
    });
    if (this.#cancelled) return null;
    const last = lastScored(records);
    if (answer.superseded || !last) throw new Error('The engine stopped answering during the review.');
    return { score: { ...last.score }, pv: last.pv.slice() };
  }

  #report(done) {
    const elapsed = (performance.now() - this.#startedAt) / 1000;
    const secondsLeft = (elapsed / done) * (this.total - done);
    this.#onProgress({ done, total: this.total, secondsLeft });
  }
}
