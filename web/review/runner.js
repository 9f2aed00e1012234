// The review of a game's main line, position by position, written once for
// both hosts: the page (the engine in its Web Worker) and morvane-review
// (an engine process). Each host hands the runner an engine with three
// methods:
//
//   newGame(hashMegabytes)  resolves once the engine holds an empty table of
//                           that size and knows a new game begins
//                           ("setoption name Hash", "ucinewgame", "isready")
//   analyse(position, limit)
//                           resolves with the engine's last scored report,
//                           { score, pv }, for position { fen, moves }
//                           searched to limit { depth, searchMoves }, where
//                           searchMoves (the root moves to consider, none:
//                           all) is for a later "only these moves" question
//                           and the review itself does not ask it; resolves
//                           with null once cancelled, rejects when the engine
//                           stops answering
//   cancel()                stops the running search; its analyse resolves
//                           with null
//
// Every game starts from an empty table of the stated size, so that a
// game's verdicts depend on the game and the settings alone, whichever host
// reviews it and whatever the engine did before. The positions then go out
// in game order with no "ucinewgame" between them: what the table learnt at
// one serves the next. Each goes out as the start and the moves since, so
// that the engine knows the repetitions.
//
// No DOM and no node API: the page and the tool share this module.

// Each game's table, in megabytes: small enough for any host, large enough
// that a game at the review's depths does not crowd it.
export const REVIEW_HASH_MB = 16;

// The UCI line that sets up a position: { fen, moves: ['e2e4', ...] }.
export function positionCommand({ fen, moves }) {
  return `position fen ${fen}${moves.length ? ` moves ${moves.join(' ')}` : ''}`;
}

// The UCI line that searches to a depth: { depth, searchMoves }.
export function goCommand({ depth, searchMoves }) {
  const only = searchMoves && searchMoves.length ? ` searchmoves ${searchMoves.join(' ')}` : '';
  return `go depth ${depth}${only}`;
}

// What a search settled on: its last scored report among the parsed "info"
// records, as { score, pv }, or null when none had a score.
export function lastScored(records) {
  for (let i = records.length - 1; i >= 0; --i) {
    const record = records[i];
    if (record.kind === 'info' && record.score) return { score: { ...record.score }, pv: record.pv.slice() };
  }
  return null;
}

// Seconds as m:ss.
export function clock(seconds) {
  const whole = Math.max(0, Math.round(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

export class ReviewRunner {
  #engine;
  #game;
  #depth;
  #hashMegabytes;
  #freshTable;
  #onProgress;
  #cancelled = false;

  // game: { startFen, moves: ['e2e4', ...] }. options: depth, hashMegabytes
  // (each game's table), freshTable (an empty table before every position
  // rather than every game: slower, for measuring what the table saves).
  // onProgress({ done, total, secondsLeft }) after each position.
  constructor(engine, game, { depth, hashMegabytes = REVIEW_HASH_MB, freshTable = false }, onProgress = () => {}) {
    this.#engine = engine;
    this.#game = { startFen: game.startFen, moves: game.moves.slice() };
    this.#depth = depth;
    this.#hashMegabytes = hashMegabytes;
    this.#freshTable = freshTable;
    this.#onProgress = onProgress;
  }

  // The positions a review searches: the start and one after every move.
  get total() {
    return this.#game.moves.length + 1;
  }

  // Resolves with the engine's result for each position ({ score, pv }),
  // or null once cancelled; rejects when the engine stops answering.
  async run() {
    const positions = [];
    await this.#engine.newGame(this.#hashMegabytes);
    // The clock starts with the first search: the time left is the
    // searches' time, which the table's setting up does not foretell.
    const startedAt = Date.now();
    for (let ply = 0; ply < this.total; ++ply) {
      if (this.#cancelled) return null;
      if (this.#freshTable && ply > 0) await this.#engine.newGame(this.#hashMegabytes);
      const position = { fen: this.#game.startFen, moves: this.#game.moves.slice(0, ply) };
      const result = await this.#engine.analyse(position, { depth: this.#depth });
      if (this.#cancelled) return null;
      if (!result) throw new Error('The engine stopped answering during the review.');
      positions.push(result);
      const done = positions.length;
      const secondsLeft = ((Date.now() - startedAt) / 1000 / done) * (this.total - done);
      this.#onProgress({ done, total: this.total, secondsLeft });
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
}
