/* global __MORVANE_VERSION__ */
// Game review in the page: the "Game review" panel (#review) and all it
// drives. "Review game" sends every position of the main line to the
// engine through the review runner that morvane-review runs too
// (web/review/runner.js: each game from an empty table of its own size),
// with a progress bar and Cancel; the result marks
// the moves in the move list and on the plot, fills the plot with a score
// for every position, and shows each player's accuracy, average centipawn
// loss and judgements, with the previous and next mistake of each side
// (review_summary.js). At a judged move the board shows the better move
// beside the played one, the panel both lines in SAN and "why it is
// worse" (move_detail.js). "Practise" steps through one side's judged
// moves and asks for a better move (practice_mode.js).
//
// The review belongs to the game it was made for (its start and moves): it
// shows while the page's game is that game, survives a reload
// (storage.js), and goes into the copied PGN (web/review/pgn_write.js). While a
// review or a practice runs, the page's own searches wait (holdsEngine);
// once a review ends the engine gets the page's own table back, and the
// page's searches resume as they were.
import { reviewGame } from '../review/review.js';
import { DEFAULT_SETTING, REVIEW_SETTINGS, ReviewRunner, clock, reviewDepths } from '../review/runner.js';
import { writeGame } from '../review/pgn_write.js';
import { ReviewSummary } from './review_summary.js';
import { MoveDetail } from './move_detail.js';
import { PracticeMode } from './practice_mode.js';
import { whiteScore } from './score.js';
import { saveReview, loadReview } from './storage.js';

// The settings offered, by the depth of their first look at every
// position (the review's own setting names and depths, as morvane-review's
// --setting has them).
const SETTINGS = Object.entries(REVIEW_SETTINGS).map(([name, { depth, lookDepth }]) => ({
  depth,
  label: `${name[0].toUpperCase()}${name.slice(1)}`,
  title: `every position to depth ${depth}, a close verdict again up to depth ${lookDepth}`,
}));
const DEPTHS = SETTINGS.map(({ depth }) => depth);
// The engine's version, put in by the site's build (as `morvane version`
// says it); the page's review tags name it like the command-line tool's.
const ENGINE_VERSION = typeof __MORVANE_VERSION__ === 'string' ? __MORVANE_VERSION__ : 'unknown';

function sameGame(a, b) {
  return a.startFen === b.startFen && a.moves.length === b.moves.length && a.moves.every((move, i) => move === b.moves[i]);
}

// The game's identity as a review knows it.
function gameKey(game) {
  return { startFen: game.startFen, moves: game.moves.map((move) => move.uci) };
}

// How a run ended: { positions } when it finished, { positions: null }
// when cancelled, { failure } when the engine stopped answering.
async function outcome(run) {
  try {
    return { positions: await run.run(), failure: null };
  } catch (failure) {
    return { positions: null, failure };
  }
}

export class GameReview {
  #el;               // { panel, start, depth, cancel, progress, progressBar, progressText, message, summary, move, practice }
  #page;             // { engine, board, plot, moveList, game(), show(ply), orient(colour) }
  #summary;
  #detail;
  #practice;
  #saved = null;     // { startFen, moves, depth, positions } of the last review
  #result = null;    // reviewGame's result for #saved
  #depth = REVIEW_SETTINGS[DEFAULT_SETTING].depth;
  #run = null;       // the review under way
  #runGame = null;   // the game it reviews, as gameKey gives it
  #cancelling = false;
  #matches = false;  // whether the review is of the page's game

  // elements: the panel's; page: what the review drives, show(ply) going
  // to a position (or, without one, showing the same one again).
  constructor(elements, page) {
    this.#el = elements;
    this.#page = page;
    this.#summary = new ReviewSummary(elements.summary, {
      game: page.game, show: page.show, practise: (colour) => this.#startPractice(colour),
    });
    this.#detail = new MoveDetail(elements.move, page.board);
    this.#practice = new PracticeMode(elements.practice, page);
    this.#restore();
    this.#bind();
  }

  // While true the page starts no search of its own.
  get holdsEngine() {
    return this.#run !== null || this.#practice.active;
  }

  get practising() {
    return this.#practice.active;
  }

  // Whether the board takes a move now: never during a review, and in a
  // practice only the practising side's, while a try is awaited.
  mayMove(game) {
    return this.#run === null && this.#practice.mayMove(game);
  }

  // A move made on the board during a practice.
  tryMove(from, to, promotion) {
    this.#practice.tryMove(from, to, promotion);
  }

  // The page's game, shown: called on every change of it, before the
  // move list and the plot are drawn.
  refresh(game) {
    // 1. A review under way is of the game it started on: a change ends it.
    const key = gameKey(game);
    if (this.#run && !sameGame(key, this.#runGame)) this.#cancel('The game changed: the review was cancelled.');
    // 2. The saved review is shown while the page's game is its game; a
    //    practice of it ends with it.
    this.#matches = this.#saved !== null && sameGame(key, this.#saved);
    if (this.#practice.active && !this.#matches) this.#practice.stop(false);
    // 3. The marks, the controls and the panel's parts.
    this.#mark();
    this.#showControls();
    this.#summary.show(this.#matches && !this.#run ? this.#result : null, this.#saved && this.#saved.depth, this.#practice.active);
    this.#detail.show(game, this.#judgedAt(game));
    this.#practice.show();
  }

  // The game as PGN with the review in it, written as morvane-review
  // writes a reviewed game, or null when the page's game has no review.
  // record: the page's game as pgn_write.js's writeGame takes it
  // (Game.pgnRecord).
  pgn(record) {
    if (!this.#matches) return null;
    const { depth, lookDepth } = reviewDepths(this.#saved.depth);
    const info = { engine: this.#page.engine.name || 'Morvane', version: ENGINE_VERSION, depth, lookDepth };
    return writeGame(record, this.#result, info);
  }

  // The wiring and the storage.

  #bind() {
    const depth = this.#el.depth;
    depth.replaceChildren(...SETTINGS.map((setting) => Object.assign(new Option(setting.label, setting.depth), { title: setting.title })));
    depth.value = String(this.#depth);
    depth.addEventListener('change', () => {
      this.#depth = Number(depth.value);
      depth.blur();
      this.#store();
    });
    this.#el.start.addEventListener('click', () => this.#start());
    this.#el.cancel.addEventListener('click', () => this.#cancel('Review cancelled.'));
  }

  // The depth and the review kept from the last visit, when they hold.
  #restore() {
    const stored = loadReview();
    if (stored && DEPTHS.includes(stored.depth)) this.#depth = stored.depth;
    if (stored && stored.review) this.#keep(stored.review);
  }

  #store() {
    saveReview({ depth: this.#depth, review: this.#saved });
  }

  #keep(saved) {
    this.#saved = saved;
    const game = { startTurn: saved.startFen.split(' ')[1], moves: saved.moves };
    this.#result = reviewGame(game, saved.positions);
    this.#detail.forget();
  }

  get #engineDown() {
    return ['failed', 'off'].includes(this.#page.engine.state);
  }

  // Reviewing.

  async #start() {
    // 1. One review at a time, none during a practice, none without an engine.
    const game = this.#page.game();
    if (this.#run || this.#practice.active) return;
    if (this.#engineDown) {
      this.#message('The engine is not running.', 'error');
      return;
    }
    // 2. The run starts; the page stops its own search before the first
    //    position goes out.
    const key = gameKey(game);
    const depth = this.#depth;
    const run = new ReviewRunner(this.#page.engine, key, reviewDepths(depth), (progress) => this.#progress(progress));
    this.#begin(run, key);
    this.#page.show();
    // 3. Its outcome kept, or said.
    this.#finish(game, key, depth, await outcome(run));
  }

  #begin(run, key) {
    this.#run = run;
    this.#runGame = key;
    this.#cancelling = false;
    this.#message('');
    this.#progress({ done: 0, total: run.total, secondsLeft: null });
  }

  #finish(game, key, depth, { positions, failure }) {
    // The page's table goes out before its search can: the engine takes
    // the new game first.
    if (!this.#engineDown) this.#page.engine.resumeOwnTable().catch(() => {});
    this.#run = null;
    this.#runGame = null;
    this.#cancelling = false;
    this.#el.panel.dataset.state = positions ? 'done' : failure ? 'failed' : 'cancelled';
    if (positions) {
      this.#keep({ ...key, depth, positions });
      this.#store();
      this.#plotScores(game, positions, depth);
      this.#message('');
    } else if (failure) {
      this.#message(failure.message, 'error');
    }
    this.#page.show();
  }

  #cancel(text) {
    if (!this.#run || this.#cancelling) return;
    this.#cancelling = true;
    this.#message(text, 'ok');
    this.#el.panel.dataset.state = 'cancelling';
    this.#run.cancel();
  }

  #progress({ done, total, secondsLeft }) {
    this.#el.panel.dataset.state = 'running';
    this.#el.progressBar.max = total;
    this.#el.progressBar.value = done;
    const left = secondsLeft === null ? '' : `, ${clock(secondsLeft)} left`;
    this.#el.progressText.textContent = `${done} of ${total} searches${left}`;
  }

  // The review's score of every position goes into the game's scores (the
  // plot), where no deeper search has put one.
  #plotScores(game, positions, depth) {
    positions.forEach((position, ply) => {
      const stored = game.scores[ply];
      if (stored && stored.depth > depth) return;
      game.setScore(ply, { ...whiteScore(position.score, game.fens[ply].split(' ')[1]), depth });
    });
  }

  // Showing it.

  #message(text, kind = 'ok') {
    const box = this.#el.message;
    box.textContent = text;
    box.dataset.kind = kind;
    box.hidden = text === '';
  }

  // The judged moves marked in the move list and on the plot, from their
  // next show on.
  #mark() {
    const judged = this.#matches ? this.#result.moves.filter((move) => move.judgement) : [];
    this.#page.moveList.setMarks(new Map(judged.map((move) => [move.ply + 1, move])));
    this.#page.plot.setMarks(judged.map((move) => ({ ply: move.ply + 1, judgement: move.judgement })));
  }

  #showControls() {
    const { start, depth, cancel, progress } = this.#el;
    const running = this.#run !== null;
    const practising = this.#practice.active;
    start.hidden = running;
    start.disabled = practising || this.#page.game().length === 0 || this.#engineDown;
    start.title = this.#engineDown ? 'A review needs the engine' : '';
    start.textContent = this.#matches ? 'Review again' : 'Review game';
    depth.disabled = running || practising;
    cancel.hidden = !running;
    cancel.disabled = this.#cancelling;
    progress.hidden = !running;
  }

  // The review's record of the move that led to the position looked at,
  // shown only while neither a review nor a practice runs.
  #judgedAt(game) {
    const shown = this.#matches && !this.#run && !this.#practice.active && game.ply > 0;
    return shown ? this.#result.moves[game.ply - 1] : null;
  }

  // Practice, of the review shown.
  #startPractice(colour) {
    if (!this.#matches || this.#run) return;
    this.#practice.start(this.#result, colour, this.#saved.depth);
  }
}
