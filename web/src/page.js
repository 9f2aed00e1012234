// The page: the game, the board, the panels and the engine put together.
// Every change goes through update(), which shows the game and tells the
// conductor which search the position needs. Without an engine (none can
// run here, or it failed) the page stays a board: either side may move.
//
// A loaded PGN opens for analysis and keeps its tags, comments and result
// in the PGN the page writes: the engine never plays in it. Choosing Play
// starts a new game from the position looked at, and the loaded game is
// set aside (kept), one click away (#loaded-back).
import { EngineClient } from './engine_client.js';
import { EngineConductor, wantedSearch } from './engine_conductor.js';
import { Game, checkFen, lineToSan } from './game.js';
import { BoardView } from './board_view.js';
import { AnalysisPanel } from './analysis_panel.js';
import { AnalysisLines } from './analysis_lines.js';
import { MoveList } from './move_list.js';
import { EvalPlot } from './eval_plot.js';
import { EvalTerms } from './eval_terms.js';
import { Settings } from './settings.js';
import { bindControls } from './controls.js';
import { save, load } from './storage.js';
import { parseMove } from './uci.js';
import { whiteScore } from './score.js';
import { GameReview } from './review_panel.js';
import { readGame, splitGames } from '../review/pgn_read.js';
import { writeGame } from '../review/pgn_write.js';
import { OpeningView } from './openings/opening_view.js';

const $ = (id) => document.getElementById(id);
const WORKER_URL = 'engine/engine_worker.js';

export class Page {
  game;
  settings;
  result;          // how the position looked at stands: resultAt(ply)
  #board;
  #panel;
  #moveList;
  #plot;
  #terms;
  #engine;
  #conductor;
  #review;
  #opening;
  #lastDepth = 0;
  #lines = new AnalysisLines();  // the lines shown
  #linesOf = null;                // the search they are of
  #engineProblem = null;  // why no engine runs, when none can
  #kept = null;           // the game set aside: see above

  constructor() {
    const saved = load();
    this.game = saved ? saved.game : new Game();
    this.#kept = saved ? saved.kept : null;
    this.result = this.game.resultAt(this.game.ply);
    this.settings = new Settings(saved ? saved.settings : {}, () => this.#save());

    this.#board = new BoardView($('board'), 'assets/', {
      movesFrom: (square) => (this.mayMove() ? this.game.legalMovesFrom(square) : []),
      play: (from, to, promotion) => this.playerMove(from, to, promotion),
    });
    this.#orient(this.settings.orientation);
    this.#panel = new AnalysisPanel({
      state: $('analysis-state'), score: $('analysis-score'), depth: $('analysis-depth'),
      line: $('analysis-line'), more: $('analysis-more'), stats: $('analysis-stats'),
      bar: $('eval-bar'), barFill: $('eval-bar-fill'), barLabel: $('eval-bar-label'),
    }, (rank, index) => this.playLine(rank, index));
    this.#moveList = new MoveList($('move-list'), (ply) => this.goTo(ply));
    this.#opening = new OpeningView($('opening-name'));
    this.#plot = new EvalPlot($('eval-plot'), (ply) => this.goTo(ply));
    this.#terms = new EvalTerms({ panel: $('eval-terms'), body: $('eval-terms-body') });
    this.#engine = new EngineClient(WORKER_URL, (state, detail) => this.#engineState(state, detail));
    this.#conductor = new EngineConductor(this.#engine, {
      info: (search, record) => this.#searchInfo(search, record),
      answer: (search, answer) => this.#searchAnswer(search, answer),
      failed: (search, error) => this.#panel.setState('off', `The search failed: ${error.message}`),
    });
    this.#review = new GameReview({
      panel: $('review'), start: $('review-start'), depth: $('review-depth'), cancel: $('review-cancel'),
      progress: $('review-progress'), progressBar: $('review-progress-bar'), progressText: $('review-progress-text'),
      message: $('review-message'), summary: $('review-summary'), move: $('review-move'), practice: $('review-practice'),
    }, {
      engine: this.#engine, board: this.#board, plot: this.#plot, moveList: this.#moveList,
      game: () => this.game, show: (ply) => this.#showReviewed(ply), orient: (colour) => this.#orient(colour),
    });
    bindControls(this, $);
    this.update({ animate: false });
    this.#opening.loadAfterFirstDraw();
  }

  // The opening of the position looked at, { eco, name, ply } or null, for
  // whatever shows it besides the move list.
  get opening() {
    return this.#opening.current;
  }

  // The engine, once the page knows it can run (see isolation.js).
  startEngine() {
    this.#engineProblem = null;
    this.#conductor.forget();
    this.#engine.start();
    this.update();
  }

  // No engine can run here; reason says why, next what the person can do.
  engineUnavailable(text) {
    this.#engineProblem = text;
    this.#showEngine('failed', text);
    this.update();
  }

  // Said while the page prepares to reload itself isolated.
  enginePending(text) {
    const status = $('engine-status');
    status.dataset.state = 'starting';
    status.textContent = text;
  }

  // What a person does.

  mayMove() {
    // While a review or a practice has the engine, it decides.
    if (this.#review.holdsEngine) return this.#review.mayMove(this.game);
    if (this.result.over) return false;
    if (this.settings.mode === 'analyse' || !this.#engineUp) return true;
    return this.game.turn === this.settings.human;
  }

  playerMove(from, to, promotion) {
    // In a practice a move is a try, judged there: the game keeps its moves.
    if (this.#review.practising) {
      this.#review.tryMove(from, to, promotion);
      return;
    }
    if (from && this.mayMove() && this.game.play(from, to, promotion)) this.#message('');
    this.update();
  }

  goTo(ply) {
    if (this.#review.practising) return;  // the practice holds the board at its move
    if (ply < 0 || ply > this.game.length || ply === this.game.ply) return;
    this.game.goTo(ply);
    this.update();
  }

  // A move of an analysis line clicked: the board goes there, as if the
  // line's moves up to it were made on the board at the position analysed
  // (the moves that followed it make way). Only in analysis, and only while
  // the game still leads to that position.
  playLine(rank, index) {
    const search = this.#linesOf;
    const line = this.#lines.line(rank);
    if (!search || search.kind !== 'analyse' || !line || this.#review.holdsEngine || this.settings.mode !== 'analyse') return;
    const { fen: startFen, moves } = search.position;
    const game = this.game;
    if (game.startFen !== startFen || game.length < moves.length || moves.some((uci, i) => game.moves[i].uci !== uci)) return;
    game.goTo(moves.length);
    for (const text of line.pv.slice(0, index + 1)) {
      const move = parseMove(text);
      if (!move || !game.play(move.from, move.to, move.promotion)) break;
    }
    this.#message('');
    this.update();
  }

  setMode(mode) {
    if (mode === 'play' && this.game.source) this.#playFrom();
    this.settings.set({ mode, paused: false });
    if (mode === 'play') this.#orient(this.settings.human);
    this.update();
  }

  setHuman(colour) {
    this.settings.set({ human: colour });
    this.#orient(colour);
    this.update();
  }

  changeSettings(changes) {
    this.settings.set(changes);
    this.update();
  }

  flip() {
    this.#orient(this.#board.orientation === 'w' ? 'b' : 'w');
  }

  newGame() {
    this.#leave(new Game());
    this.settings.set({ paused: false });
    if (this.settings.mode === 'play') this.#orient(this.settings.human);
    this.#message('');
    this.update();
  }

  // In play, back to the last position where it is the player's move; in
  // analysis (or with no engine), one move back.
  takeBack() {
    if (this.game.length === 0) return;
    let count = 1;
    if (this.settings.mode === 'play' && this.#engineUp) {
      const turnAtEnd = this.game.fens[this.game.length].split(' ')[1];
      count = turnAtEnd === this.settings.human ? 2 : 1;
    }
    this.game.takeBack(Math.min(count, this.game.length));
    this.#message('');
    this.update();
  }

  // Stop / go on in analysis; "move now" while the engine thinks in play.
  toggleSearch() {
    if (this.#conductor.searching) {
      if (this.settings.mode === 'analyse') this.settings.set({ paused: true });
      this.#conductor.stop();
    } else if (this.settings.mode === 'analyse') {
      this.settings.set({ paused: false });
      this.#conductor.forget();
      this.update();
    }
  }

  loadFen(text) {
    this.#replace(() => new Game(checkFen(text)), 'Position set.');
  }

  // A loaded game opens for analysis, with the PGN record the game review
  // tool reads from the same text when it holds (the first game of it).
  loadPgn(text) {
    this.#replace(() => {
      const game = Game.fromPgn(text);
      game.source = sourceOf(text, game);
      return game;
    }, 'Game loaded.', { loading: true });
  }

  // The game set aside and the page's game change places.
  backToKept() {
    if (!this.#kept) return;
    [this.game, this.#kept] = [this.#kept, this.game];
    this.settings.set({ mode: this.game.source ? 'analyse' : 'play', paused: false });
    if (this.settings.mode === 'play') this.#orient(this.settings.human);
    this.#message('');
    this.update();
  }

  copyPgn() {
    const today = new Date();
    const date = [today.getFullYear(), today.getMonth() + 1, today.getDate()].map((n) => String(n).padStart(2, '0')).join('.');
    const tags = { Event: 'Morvane page', Date: date, Result: this.game.resultAt(this.game.length).score };
    if (this.settings.mode === 'play' && this.#engineUp) {
      const engine = this.#engine.name || 'Morvane';
      tags.White = this.settings.human === 'w' ? 'Player' : engine;
      tags.Black = this.settings.human === 'b' ? 'Player' : engine;
    }
    // A reviewed or loaded game is written as morvane-review writes one.
    const record = this.game.pgnRecord(tags);
    const pgn = this.#review.pgn(record) || (this.game.source ? writeGame(record) : this.game.pgn(tags));
    const box = $('pgn-text');
    box.value = pgn;
    box.select();
    const copied = navigator.clipboard ? navigator.clipboard.writeText(pgn) : Promise.reject(new Error('no clipboard'));
    copied.then(
      () => this.#message('PGN copied to the clipboard.', 'ok'),
      () => this.#message('The PGN is in the box below, selected: copy it with Ctrl+C.', 'ok'),
    );
  }

  restartEngine() {
    if (this.#engineProblem) return;
    this.#conductor.forget();
    this.#engine.restart();
    this.update();
  }

  // Showing the game.

  update({ animate = true } = {}) {
    const game = this.game;
    this.result = game.resultAt(game.ply);
    const last = game.ply > 0 ? game.moves[game.ply - 1] : null;
    this.#board.show(game.fen, last, this.result.check, animate);
    this.#review.refresh(game);
    this.#board.allowInput(this.mayMove() ? (this.settings.mode === 'play' && this.#engineUp ? game.turn : 'both') : null);
    this.#moveList.show(game);
    this.#opening.show(game);
    this.#plot.show(game.scores, game.fens.length, game.ply);
    $('fen-input').value = game.fen;
    const back = $('loaded-back');
    back.hidden = !this.#kept;
    if (this.#kept) back.textContent = this.#kept.source ? 'Back to the loaded game' : 'Back to the game played';
    this.#showSettings();
    this.#askEngine();
    this.#showStatus();
    this.#terms.show(game.fen);
    this.#save();
  }

  // Whether an engine runs or is on its way.
  get #engineUp() {
    return this.#engine.state !== 'failed' && this.#engine.state !== 'off';
  }

  // A game from the boxes, unless it does not hold. A loaded game in place
  // is set aside, unless another is loaded over it; a game loaded opens in
  // analysis before the engine can see it.
  #replace(makeGame, done, { loading = false } = {}) {
    let game;
    try {
      game = makeGame();
    } catch (error) {
      this.#message(error.message, 'error');
      return;
    }
    if (loading) {
      this.game = game;
      this.#kept = null;
      this.settings.set({ mode: 'analyse', paused: false });
    } else {
      this.#leave(game);
    }
    this.#message(done, 'ok');
    this.update();
  }

  // The page turns to another game; a loaded one is set aside, not lost.
  #leave(game) {
    if (this.game.source) this.#kept = this.game;
    this.game = game;
  }

  // Play from the position looked at in a loaded game: a new game of the
  // page's own, with the moves that led there (for the repetitions) and
  // their scores; the loaded game is set aside as it is.
  #playFrom() {
    const loaded = this.game;
    const game = new Game(loaded.startFen, loaded.moves.slice(0, loaded.ply).map((move) => move.uci));
    game.scores = loaded.scores.slice(0, game.fens.length);
    this.#leave(game);
  }

  // The review's way to a position (ply, or the same one again without):
  // unlike goTo, open during a practice, which the review steers.
  #showReviewed(ply) {
    if (ply !== undefined) this.game.goTo(ply);
    this.update();
  }

  #orient(colour) {
    this.settings.set({ orientation: colour });
    document.body.dataset.orientation = colour;
    this.#board.setOrientation(colour);
  }

  #message(text, kind = 'ok') {
    const box = $('io-message');
    box.textContent = text;
    box.dataset.kind = kind;
    box.hidden = text === '';
  }

  #save() {
    if (this.game) save(this.game, this.settings, this.#kept);
  }

  #showSettings() {
    const s = this.settings;
    document.querySelector(`input[name="mode"][value="${s.mode}"]`).checked = true;
    document.body.dataset.mode = s.mode;
    $('human').value = s.human;
    $('limit-kind').value = s.limit;
    $('limit-time').value = String(s.time);
    $('limit-depth').value = String(s.depth);
    $('limit-time').hidden = s.limit !== 'time';
    $('limit-depth').hidden = s.limit !== 'depth';
    $('analysis-lines').value = String(s.lines);
    $('previous').disabled = $('first').disabled = this.game.ply === 0;
    $('next').disabled = $('last').disabled = this.game.atEnd;
    // In play, a take-back needs one of the player's own moves to undo.
    $('take-back').disabled = s.mode === 'play' && this.#engineUp
      ? !this.game.moves.some((move) => move.colour === s.human)
      : this.game.length === 0;
  }

  #showStatus() {
    const game = this.game;
    const playing = this.settings.mode === 'play' && this.#engineUp;
    let text;
    if (this.result.over) text = this.result.text;
    else if (playing && game.atEnd) text = game.turn === this.settings.human ? 'Your move.' : 'Morvane is thinking\u2026';
    else text = `${game.turn === 'w' ? 'White' : 'Black'} to move.`;
    if (!game.atEnd) text += ` Looking at move ${game.ply} of ${game.length}.`;
    $('game-status').textContent = text;
    const toggle = $('search-toggle');
    const searching = this.#conductor.searching;
    toggle.textContent = this.settings.mode === 'play' ? 'Move now' : searching ? 'Stop' : 'Analyse';
    toggle.disabled = !this.#engineUp || (this.settings.mode === 'play' ? !searching : !searching && this.result.over);
  }

  // The engine.

  #askEngine() {
    // A review or a practice has the engine: the page's own search waits.
    const search = this.#review.holdsEngine ? null : wantedSearch(this.game, this.settings);
    const outcome = this.#conductor.want(search);
    if (outcome === 'unchanged') return;
    this.#board.showBestMoves([]);
    if (outcome === 'no-engine') {
      this.#panel.setState('off', 'No engine.');
    } else if (outcome === 'none') {
      if (this.result.over) this.#panel.clear();
      const paused = this.settings.mode === 'analyse' && this.settings.paused;
      this.#panel.setState('idle', this.result.over ? this.result.text : paused ? 'Analysis stopped.' : '');
    } else {
      this.#panel.clear();
      this.#lastDepth = 0;
      this.#lines.clear();
      this.#linesOf = search;
      this.#panel.setState(search.kind === 'play' ? 'thinking' : 'analysing', search.kind === 'play' ? 'Thinking\u2026' : 'Analysing\u2026');
    }
  }

  #searchInfo(search, record) {
    const verb = search.kind === 'play' ? 'Thinking' : 'Analysing';
    if (record.kind === 'currmove') {
      this.#panel.setState(search.kind === 'play' ? 'thinking' : 'analysing', `${verb}: depth ${record.depth}, move ${record.number}`);
      return;
    }
    if (!record.score || record.depth === undefined) return;
    const score = whiteScore(record.score, search.fen.split(' ')[1]);
    this.#lines.add({ ...record, score, san: lineToSan(search.fen, record.pv) });
    const lines = this.#lines.lines;
    this.#panel.showLines(lines, search.fen, search.kind === 'analyse');
    if (search.kind === 'analyse') this.#board.showBestMoves(lines.map((line) => parseMove(line.pv[0])));
    // The best line's score is the position's.
    if (record.multipv > 1) return;
    this.#lastDepth = record.depth;
    const stored = this.game.scores[search.ply];
    if (!stored || stored.depth <= record.depth) {
      this.game.setScore(search.ply, { ...score, depth: record.depth });
      this.#plot.show(this.game.scores, this.game.fens.length, this.game.ply);
    }
  }

  #searchAnswer(search, answer) {
    if (search.kind === 'analyse') {
      const depth = this.#lastDepth ? ` at depth ${this.#lastDepth}` : '';
      this.#panel.setState(answer.stopped ? 'stopped' : 'finished', answer.stopped ? `Stopped${depth}.` : `Finished${depth}.`);
      this.#showStatus();
      this.#save();
      return;
    }
    this.#panel.setState('idle', '');
    const move = parseMove(answer.bestmove);
    this.game.goTo(this.game.length);
    if (!move || !this.game.play(move.from, move.to, move.promotion)) {
      this.#message(`The engine answered a move that is not legal here: ${answer.bestmove}.`, 'error');
    }
    this.update();
  }

  // detail: the message when the engine failed.
  #engineState(state, detail) {
    if (this.#engineProblem && state === 'failed') return;  // said already, better
    this.#showEngine(state, detail);
    if (state === 'failed') {
      this.#conductor.forget();
      this.#panel.setState('off', 'No engine.');
      this.update();
    }
  }

  #showEngine(state, detail) {
    const status = $('engine-status');
    status.dataset.state = state;
    if (state === 'starting') status.textContent = 'Loading the engine\u2026';
    else if (state === 'failed') status.textContent = 'The engine is not running: the board works without it.';
    else status.textContent = `${this.#engine.name || 'Engine'} \u00b7 ${state === 'idle' ? 'ready' : 'searching'}`;
    $('engine-problem').hidden = state !== 'failed';
    if (state === 'failed') $('engine-problem-text').textContent = detail;
    $('engine-restart').hidden = Boolean(this.#engineProblem);
  }
}

// The PGN record of the first game of text when it is the game read (the
// page's reader and the review's agree on its moves), else null: the game
// is then kept without its tags and comments.
function sourceOf(text, game) {
  try {
    const [first] = splitGames(String(text));
    const record = readGame(first || '');
    const same = record.startFen === game.startFen && record.moves.length === game.moves.length &&
      record.moves.every((move, i) => move.uci === game.moves[i].uci);
    return same ? record : null;
  } catch {
    return null;
  }
}
