// Which search the position needs, and the one search the engine runs for
// the page. The page says what it shows (want()); the conductor starts that
// search unless it runs already, supersedes the running one when the page
// moved on, cancels it when nothing is wanted, and passes on the reports and
// the answer of the search still wanted only. The engine client takes care
// of stopping one search before the next goes out. A change of the lines the
// analysis shows is a new search: the engine takes the option only between
// searches.

// Per mode, the search the page wants, or null: { kind, ply, fen, position,
// limit }. A mode that runs no search of this kind has no entry.
const SEARCH_FOR_MODE = {
  // The position looked at, until stopped or over, with the lines the
  // analysis shows.
  analyse(game, settings) {
    if (settings.paused || game.resultAt(game.ply).over) return null;
    const limit = { infinite: true, lines: settings.lines };
    return { kind: 'analyse', ply: game.ply, fen: game.fen, position: game.enginePosition, limit };
  },
  // The end of the game, when it is the engine's move there, with one line:
  // the engine plays as strong whatever the analysis shows.
  play(game, settings) {
    const end = game.length;
    const fen = game.fens[end];
    if (fen.split(' ')[1] === settings.human || game.resultAt(end).over) return null;
    const position = { fen: game.startFen, moves: game.moves.map((move) => move.uci) };
    return { kind: 'play', ply: end, fen, position, limit: settings.searchLimit };
  },
};

export function wantedSearch(game, settings) {
  const pick = SEARCH_FOR_MODE[settings.mode];
  return pick ? pick(game, settings) : null;
}

export class EngineConductor {
  #engine;
  #listener;
  #key = null;     // the search last started, as a key; null for none
  #searching = false;

  // engine: an EngineClient. listener: { info(search, record), answer(search,
  // answer), failed(search, error) }, called for the search still wanted.
  constructor(engine, listener) {
    this.#engine = engine;
    this.#listener = listener;
  }

  get searching() {
    return this.#searching;
  }

  // Makes the engine search what is wanted (a search, or null for none).
  // Returns 'unchanged' when that was wanted last time too, else 'started',
  // 'none' (a running search was cancelled) or 'no-engine'.
  want(search) {
    const key = search ? JSON.stringify([search.kind, search.position, search.limit]) : null;
    if (key === this.#key) return 'unchanged';
    this.#key = key;
    if (!search) {
      if (this.#engine.busy) this.#engine.cancel();
      this.#searching = false;
      return 'none';
    }
    if (this.#engine.state === 'failed' || this.#engine.state === 'off') {
      this.#key = null;
      this.#searching = false;
      return 'no-engine';
    }
    this.#searching = true;
    const current = () => key === this.#key;
    this.#engine.search(search.position, search.limit, (record) => { if (current()) this.#listener.info(search, record); })
      .then((answer) => {
        if (!current() || answer.superseded) return;
        this.#searching = false;
        this.#listener.answer(search, answer);
      })
      .catch((error) => {
        if (!current()) return;
        this.#key = null;
        this.#searching = false;
        this.#listener.failed(search, error);
      });
    return 'started';
  }

  // Ends the running search; its answer still comes (stopped).
  stop() {
    this.#engine.stop();
  }

  // The next want() starts its search afresh, even the one that ran last
  // (after a stop, a restart or a failure of the engine).
  forget() {
    this.#key = null;
    this.#searching = false;
  }
}
