// The engine in its Web Worker, behind a small state machine.
//
// While the engine searches it drops every line but "stop" and "quit"
// unanswered, so a new search can only be sent once the running one has
// answered "bestmove". The client therefore keeps one search running and at
// most one waiting: asking for a search while another runs sends "stop",
// and the waiting search goes out with the best move of the stopped one.
//
// The lines a search reports (the MultiPV option) go out with it, just
// before its position, when the engine's differ: the engine is idle then,
// as it drops the option during a search. A search that does not ask for
// lines (play, the review, a practice) has one, so with one line throughout
// the engine gets no such option at all; it starts with one line.
//
// A new game (a table of a stated size, emptied, and "ucinewgame") waits
// for the engine to be idle and goes out before any waiting search: the
// game review's runner (web/review/runner.js) asks for one before each game,
// and the page for its own table again after the review.
//
//   starting --uciok, readyok--> idle --search--> searching
//   searching --bestmove--> idle (or searching again, with the waiting search)
//   searching --stop--> stopping --bestmove--> idle
//   idle --new game--> readying --readyok--> idle
//   any --load error, exit, no answer--> failed --restart--> starting
import CommandQueue from '../../src/platform/web/command_queue.js';
import { goCommand, lastScored, positionCommand } from '../review/runner.js';
import { parseLine } from './uci.js';

const HASH_MB = 32;
const START_TIMEOUT_MS = 30000;

export class EngineClient {
  // workerUrl: the engine's worker script. onState(state, detail): the
  // state changed (detail: the engine's name once ready, the message once
  // failed).
  state = 'off';
  name = '';
  #workerUrl;
  #onState;
  #worker = null;
  #queue = null;
  #current = null;   // the search the engine runs
  #waiting = null;   // the search to send once it has answered
  #newGames = [];    // new games asked for, each sent once the engine is idle
  #readying = null;  // the new game sent, until its readyok
  #lines = 1;        // the lines the engine reports (its MultiPV option)
  #decoder = new TextDecoder('windows-1251');
  #errorText = '';
  #startTimer = null;

  constructor(workerUrl, onState) {
    this.#workerUrl = workerUrl;
    this.#onState = onState;
  }

  start() {
    this.shutdown();
    this.#errorText = '';
    if (!globalThis.crossOriginIsolated || typeof SharedArrayBuffer === 'undefined') {
      // The page knows why and says what happens next.
      this.#fail('The page is not cross-origin isolated, so the engine cannot run here.');
      return;
    }
    this.#setState('starting');
    this.#lines = 1;
    try {
      this.#queue = CommandQueue.createWriter();
      this.#worker = new Worker(this.#workerUrl);
    } catch (error) {
      this.#fail(`The engine could not be loaded: ${error.message}`);
      return;
    }
    const worker = this.#worker;
    worker.onmessage = (event) => { if (worker === this.#worker) this.#receive(event.data); };
    worker.onerror = (event) => {
      event.preventDefault();
      if (worker === this.#worker) this.#fail(`The engine could not be loaded: ${event.message || 'the worker script failed'}.`);
    };
    worker.postMessage({ queue: this.#queue.buffer, arguments: [] });
    this.#startTimer = setTimeout(() => {
      if (this.state === 'starting') this.#fail('The engine did not answer.');
    }, START_TIMEOUT_MS);
    this.#send('uci');
  }

  restart() {
    this.start();
  }

  // Starts a search: position { fen, moves: ['e2e4', ...] }, limit
  // { depth } or { movetime } (milliseconds, ended by "stop" from here, as
  // the engine's own movetime bounds each iteration rather than the search)
  // or { infinite: true }, with lines: the best lines each iteration
  // reports (1 without). onInfo gets each parsed info and currmove record.
  // Resolves with { bestmove, stopped, superseded }: bestmove is null with
  // no legal move or when the search never ran or was superseded.
  search(position, limit, onInfo) {
    return new Promise((resolve) => {
      const request = { position, limit, onInfo, resolve, stopSent: false, superseded: false };
      if (this.#waiting) this.#finish(this.#waiting, null);
      this.#waiting = request;
      if (this.state === 'idle') this.#nextWhenIdle();
      else if (this.state === 'searching') this.#stopCurrent(true);
      else if (this.state === 'stopping') this.#current.superseded = true;
    });
  }

  // The review runner's engine (web/review/runner.js): a new game with an
  // empty table of hashMegabytes, resolving once the engine is ready;
  // rejects when the engine fails first.
  newGame(hashMegabytes) {
    return new Promise((resolve, reject) => {
      if (this.state === 'failed' || this.state === 'off') {
        reject(new Error('The engine is not running.'));
        return;
      }
      this.#newGames.push({ hashMegabytes, resolve, reject });
      if (this.state === 'idle') this.#nextWhenIdle();
    });
  }

  // The page's own table back after a review: its size, empty.
  resumeOwnTable() {
    return this.newGame(HASH_MB);
  }

  // The review runner's search: the last scored report of position
  // searched to limit ({ depth, searchMoves }), as { score, pv }; null when
  // cancelled or when the engine went away.
  async analyse(position, limit) {
    const records = [];
    const answer = await this.search(position, limit, (record) => records.push(record));
    return answer.superseded ? null : lastScored(records);
  }

  // Ends the running search; its promise resolves with stopped set.
  stop() {
    if (this.#waiting) {
      this.#finish(this.#waiting, null);
      this.#waiting = null;
    }
    if (this.state === 'searching') this.#stopCurrent(false);
  }

  // Ends the running search and drops its answer.
  cancel() {
    this.stop();
    if (this.#current) this.#current.superseded = true;
  }

  get busy() {
    return this.state === 'searching' || this.state === 'stopping';
  }

  // The internals.

  #setState(state, detail) {
    this.state = state;
    this.#onState(state, detail);
  }

  #send(line) {
    this.#queue.write(line + '\n');
  }

  // The engine is idle: a new game asked for goes out first, else the
  // waiting search.
  #nextWhenIdle() {
    if (this.#newGames.length > 0) this.#sendNewGame();
    else if (this.#waiting) this.#sendWaiting();
  }

  #sendNewGame() {
    this.#readying = this.#newGames.shift();
    this.#send(`setoption name Hash value ${this.#readying.hashMegabytes}`);
    this.#send('ucinewgame');
    this.#send('isready');
    this.#setState('readying');
  }

  #sendWaiting() {
    const request = this.#waiting;
    this.#waiting = null;
    this.#current = request;
    const limit = request.limit;
    const lines = limit.lines || 1;
    if (lines !== this.#lines) {
      this.#send(`setoption name MultiPV value ${lines}`);
      this.#lines = lines;
    }
    this.#send(positionCommand(request.position));
    if (limit.depth) {
      this.#send(goCommand(limit));
    } else {
      this.#send('go infinite');
      if (limit.movetime) {
        request.timer = setTimeout(() => {
          if (this.#current === request && this.state === 'searching') this.#stopCurrent(false);
        }, limit.movetime);
      }
    }
    this.#setState('searching');
  }

  #stopCurrent(superseded) {
    this.#current.stopSent = true;
    this.#current.superseded = superseded;
    this.#send('stop');
    this.#setState('stopping');
  }

  #finish(request, bestmove) {
    clearTimeout(request.timer);
    request.resolve({
      bestmove: request.superseded ? null : bestmove,
      stopped: request.stopSent,
      superseded: request.superseded || bestmove === undefined,
    });
  }

  #receive(message) {
    if ('bytes' in message) {
      const text = this.#decoder.decode(message.bytes);
      if (message.fd === 2) this.#remember(text);
      else this.#receiveLine(text);
    } else if ('exit' in message) {
      const said = this.#errorText.trim();
      this.#fail(`The engine stopped (exit code ${message.exit})${said ? ': ' + said : '.'}`);
    } else if ('failed' in message) {
      this.#fail(`The engine could not be started: ${message.failed}`);
    }
  }

  #receiveLine(text) {
    const record = parseLine(text);
    switch (record.kind) {
      case 'id':
        if (record.field === 'name') this.name = record.value;
        break;
      case 'uciok':
        this.#send(`setoption name Hash value ${HASH_MB}`);
        this.#send('isready');
        break;
      case 'readyok':
        if (this.state === 'starting') {
          clearTimeout(this.#startTimer);
        } else if (this.state === 'readying') {
          this.#readying.resolve();
          this.#readying = null;
        } else {
          break;
        }
        this.#setState('idle', this.name);
        if (this.state === 'idle') this.#nextWhenIdle();
        break;
      case 'info':
      case 'currmove':
        // After "stop" the engine reports the interrupted iteration as if
        // it were whole; its score and line are not worth showing.
        if (this.#current && !this.#current.stopSent && this.#current.onInfo) this.#current.onInfo(record);
        break;
      case 'bestmove': {
        const request = this.#current;
        if (!request) break;
        this.#current = null;
        this.#setState('idle', this.name);
        this.#finish(request, record.move);
        if (this.state === 'idle') this.#nextWhenIdle();
        break;
      }
      case 'other':
        // The fatal messages arrive here just before the exit.
        this.#remember(text);
        break;
    }
  }

  // Keeps the last words of the engine's own, for the message if it dies.
  #remember(text) {
    this.#errorText = (this.#errorText + text).slice(-300);
  }

  #fail(message) {
    clearTimeout(this.#startTimer);
    this.shutdown();
    this.#setState('failed', message);
  }

  // Ends the worker and answers every search still open.
  shutdown() {
    if (this.#worker) this.#worker.terminate();
    this.#worker = null;
    this.#queue = null;
    for (const request of [this.#current, this.#waiting]) {
      if (request) {
        request.superseded = true;
        this.#finish(request, undefined);
      }
    }
    this.#current = null;
    this.#waiting = null;
    const gone = new Error('The engine stopped before it was ready.');
    for (const asked of [this.#readying, ...this.#newGames]) if (asked) asked.reject(gone);
    this.#readying = null;
    this.#newGames = [];
  }
}
