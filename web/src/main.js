// The page: wires the game, the board, the engine and the panels together.
// Every change goes through Update, which shows the game and decides what
// the engine should be searching; the engine client takes care of stopping
// one search before the next goes out.
import { EngineClient } from './engine_client.js';
import { Game, CheckFen, LineToSan } from './game.js';
import { BoardView } from './board_view.js';
import { AnalysisPanel } from './analysis_panel.js';
import { MoveList } from './move_list.js';
import { EvalPlot } from './eval_plot.js';
import { Save, Load } from './storage.js';
import { showEvalTerms } from './eval_terms.js';
import { ParseMove, WhiteScore } from './uci.js';
import { GameReview } from './review_panel.js';

const $ = (id) => document.getElementById(id);

const DEFAULT_SETTINGS = { mode: 'play', human: 'w', limit: 'time', time: 1000, depth: 6, orientation: 'w', paused: false };
const TIMES = [250, 500, 1000, 2000, 5000, 10000];
const DEPTHS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14];

// Settings from storage, each kept only when it is one the page offers.
function CleanSettings(saved) {
  const settings = { ...DEFAULT_SETTINGS };
  if (['play', 'analyse'].includes(saved.mode)) settings.mode = saved.mode;
  if (['w', 'b'].includes(saved.human)) settings.human = saved.human;
  if (['time', 'depth'].includes(saved.limit)) settings.limit = saved.limit;
  if (TIMES.includes(saved.time)) settings.time = saved.time;
  if (DEPTHS.includes(saved.depth)) settings.depth = saved.depth;
  if (['w', 'b'].includes(saved.orientation)) settings.orientation = saved.orientation;
  settings.paused = saved.paused === true;
  return settings;
}

class Page {
  constructor() {
    const saved = Load();
    this.game = saved ? saved.game : new Game();
    this.settings = CleanSettings(saved ? saved.settings : {});
    this.searchKey = null; // the search the engine was last asked for, as a key
    this.searching = false;

    this.board = new BoardView($('board'), 'assets/', {
      movesFrom: (square) => (this.MayMove() ? this.game.legalMovesFrom(square) : []),
      play: (from, to, promotion) => this.PlayerMove(from, to, promotion),
    });
    this.Orient(this.settings.orientation);
    this.panel = new AnalysisPanel({
      state: $('analysis-state'), score: $('analysis-score'), depth: $('analysis-depth'),
      line: $('analysis-line'), stats: $('analysis-stats'),
      bar: $('eval-bar'), barFill: $('eval-bar-fill'), barLabel: $('eval-bar-label'),
    });
    this.moveList = new MoveList($('move-list'), (ply) => this.GoTo(ply));
    this.plot = new EvalPlot($('eval-plot'), (ply) => this.GoTo(ply));
    this.engine = new EngineClient('engine/engine_worker.js', (state, detail) => this.EngineState(state, detail));
    this.review = new GameReview({
      engine: this.engine, board: this.board, plot: this.plot, moveList: this.moveList,
      game: () => this.game,
      show: (ply) => { if (ply !== undefined) this.game.goTo(ply); this.Update(); },
    });

    this.BindControls();
    this.FillChoices();
    this.engine.start();
    this.Update({ animate: false });
  }

  // What a person does.

  BindControls() {
    // A radio or a select keeps the arrow keys while it has the focus:
    // hand the focus back once it has changed, so that the arrows walk
    // through the moves again.
    for (const control of document.querySelectorAll('.settings input, .settings select')) {
      control.addEventListener('change', () => control.blur());
    }
    for (const radio of document.querySelectorAll('input[name="mode"]')) {
      radio.addEventListener('change', () => {
        this.settings.mode = radio.value;
        this.settings.paused = false;
        if (radio.value === 'play') this.Orient(this.settings.human);
        this.Update();
      });
    }
    $('human').addEventListener('change', () => {
      this.settings.human = $('human').value;
      this.Orient(this.settings.human);
      this.Update();
    });
    $('limit-kind').addEventListener('change', () => { this.settings.limit = $('limit-kind').value; this.Update(); });
    $('limit-time').addEventListener('change', () => { this.settings.time = Number($('limit-time').value); this.Update(); });
    $('limit-depth').addEventListener('change', () => { this.settings.depth = Number($('limit-depth').value); this.Update(); });

    $('flip').addEventListener('click', () => { this.Orient(this.board.orientation === 'w' ? 'b' : 'w'); this.Save(); });
    $('new-game').addEventListener('click', () => this.NewGame());
    $('take-back').addEventListener('click', () => this.TakeBack());
    $('first').addEventListener('click', () => this.GoTo(0));
    $('previous').addEventListener('click', () => this.GoTo(this.game.ply - 1));
    $('next').addEventListener('click', () => this.GoTo(this.game.ply + 1));
    $('last').addEventListener('click', () => this.GoTo(this.game.length));
    $('search-toggle').addEventListener('click', () => this.ToggleSearch());
    $('engine-restart').addEventListener('click', () => this.RestartEngine());

    $('fen-load').addEventListener('click', () => this.LoadFen());
    $('fen-input').addEventListener('keydown', (event) => { if (event.key === 'Enter') this.LoadFen(); });
    $('pgn-copy').addEventListener('click', () => this.CopyPgn());
    $('pgn-load').addEventListener('click', () => this.LoadPgn());

    document.addEventListener('keydown', (event) => {
      if (event.target.closest('input, textarea, select') || event.altKey || event.ctrlKey || event.metaKey) return;
      const step = { ArrowLeft: this.game.ply - 1, ArrowRight: this.game.ply + 1, Home: 0, End: this.game.length }[event.key];
      if (step === undefined) return;
      event.preventDefault();
      this.GoTo(step);
    });
  }

  FillChoices() {
    const fill = (select, values, label) => select.replaceChildren(...values.map((value) => new Option(label(value), value)));
    fill($('limit-time'), TIMES, (ms) => `${ms / 1000} s`);
    fill($('limit-depth'), DEPTHS, (depth) => `depth ${depth}`);
  }

  MayMove() {
    if (this.review.holdsEngine) return this.review.mayMove(this.game);
    if (this.result.over) return false;
    return this.settings.mode === 'analyse' || this.game.turn === this.settings.human;
  }

  PlayerMove(from, to, promotion) {
    if (this.review.practising) {
      this.review.tryMove(from, to, promotion);
      return;
    }
    if (from && this.MayMove() && this.game.play(from, to, promotion)) this.Message('');
    this.Update();
  }

  GoTo(ply) {
    if (this.review.practising) return;
    if (ply < 0 || ply > this.game.length || ply === this.game.ply) return;
    this.game.goTo(ply);
    this.Update();
  }

  NewGame() {
    this.game = new Game();
    this.settings.paused = false;
    if (this.settings.mode === 'play') this.Orient(this.settings.human);
    this.Message('');
    this.Update();
  }

  // In play, back to the last position where it is the player's move; in
  // analysis, one move back.
  TakeBack() {
    if (this.game.length === 0) return;
    let count = 1;
    if (this.settings.mode === 'play') {
      const turnAtEnd = this.game.fens[this.game.length].split(' ')[1];
      count = turnAtEnd === this.settings.human ? 2 : 1;
    }
    this.game.takeBack(Math.min(count, this.game.length));
    this.Message('');
    this.Update();
  }

  // Stop / go on in analysis; "move now" while the engine thinks in play.
  ToggleSearch() {
    if (this.searching) {
      if (this.settings.mode === 'analyse') this.settings.paused = true;
      this.engine.stop();
      this.Save();
    } else if (this.settings.mode === 'analyse') {
      this.settings.paused = false;
      this.searchKey = null;
      this.Update();
    }
  }

  LoadFen() {
    this.Replace(() => new Game(CheckFen($('fen-input').value)), 'Position set.');
  }

  LoadPgn() {
    this.Replace(() => Game.FromPgn($('pgn-text').value), 'Game loaded.');
  }

  // A new game from the user's text, or the text's fault shown and nothing
  // changed.
  Replace(makeGame, done) {
    try {
      this.game = makeGame();
    } catch (error) {
      this.Message(error.message, 'error');
      return;
    }
    this.Message(done, 'ok');
    this.Update();
  }

  CopyPgn() {
    const today = new Date();
    const date = [today.getFullYear(), today.getMonth() + 1, today.getDate()].map((n) => String(n).padStart(2, '0')).join('.');
    const tags = { Event: 'Morvane page', Date: date, Result: this.game.resultAt(this.game.length).score };
    if (this.settings.mode === 'play') {
      const engine = this.engine.name || 'Morvane';
      tags.White = this.settings.human === 'w' ? 'Player' : engine;
      tags.Black = this.settings.human === 'b' ? 'Player' : engine;
    }
    const pgn = this.review.pgn(this.game, tags) || this.game.pgn(tags);
    const box = $('pgn-text');
    box.value = pgn;
    box.select();
    const copied = navigator.clipboard ? navigator.clipboard.writeText(pgn) : Promise.reject(new Error('no clipboard'));
    copied.then(
      () => this.Message('PGN copied to the clipboard.', 'ok'),
      () => this.Message('The PGN is in the box below, selected: copy it with Ctrl+C.', 'ok'),
    );
  }

  RestartEngine() {
    this.searchKey = null;
    this.engine.restart();
    this.Update();
  }

  Orient(colour) {
    this.settings.orientation = colour;
    document.body.dataset.orientation = colour;
    this.board.setOrientation(colour);
  }

  Message(text, kind = 'ok') {
    const box = $('io-message');
    box.textContent = text;
    box.dataset.kind = kind;
    box.hidden = text === '';
  }

  Save() {
    Save(this.game, this.settings);
  }

  // Showing the game.

  Update({ animate = true } = {}) {
    const game = this.game;
    this.result = game.resultAt(game.ply);
    const last = game.ply > 0 ? game.moves[game.ply - 1] : null;
    this.board.show(game.fen, last, this.result.check, animate);
    this.review.refresh(game);
    this.board.allowInput(this.MayMove() ? game.turn : null);
    this.moveList.show(game);
    this.plot.show(game.scores, game.fens.length, game.ply);
    $('fen-input').value = game.fen;
    this.ShowSettings();
    this.AskEngine();
    this.ShowStatus();
    showEvalTerms(game.fen);
    this.Save();
  }

  ShowSettings() {
    const s = this.settings;
    document.querySelector(`input[name="mode"][value="${s.mode}"]`).checked = true;
    document.body.dataset.mode = s.mode;
    $('human').value = s.human;
    $('limit-kind').value = s.limit;
    $('limit-time').value = String(s.time);
    $('limit-depth').value = String(s.depth);
    $('limit-time').hidden = s.limit !== 'time';
    $('limit-depth').hidden = s.limit !== 'depth';
    $('previous').disabled = $('first').disabled = this.game.ply === 0;
    $('next').disabled = $('last').disabled = this.game.atEnd;
    // In play, a take-back needs one of the player's own moves to undo.
    $('take-back').disabled = this.settings.mode === 'play'
      ? !this.game.moves.some((move) => move.colour === this.settings.human)
      : this.game.length === 0;
  }

  ShowStatus() {
    const game = this.game;
    let text;
    if (this.result.over) text = this.result.text;
    else if (this.settings.mode === 'play' && game.atEnd) text = game.turn === this.settings.human ? 'Your move.' : 'Morvane is thinking\u2026';
    else text = `${game.turn === 'w' ? 'White' : 'Black'} to move.`;
    if (!game.atEnd) text += ` Looking at move ${game.ply} of ${game.length}.`;
    $('game-status').textContent = text;
    const toggle = $('search-toggle');
    toggle.textContent = this.settings.mode === 'play' ? 'Move now' : this.searching ? 'Stop' : 'Analyse';
    toggle.disabled = this.settings.mode === 'play' ? !this.searching : !this.searching && this.result.over;
  }

  // The engine.

  // What the engine should search now: in analysis the position looked at,
  // in play the end of the game when it is the engine's move.
  WantedSearch() {
    const game = this.game;
    const s = this.settings;
    if (this.review.holdsEngine) return null;
    if (s.mode === 'analyse') {
      if (this.result.over || s.paused) return null;
      return { kind: 'analyse', ply: game.ply, fen: game.fen, position: game.enginePosition, limit: { infinite: true } };
    }
    const end = game.length;
    const fen = game.fens[end];
    if (fen.split(' ')[1] === s.human || game.resultAt(end).over) return null;
    const position = { fen: game.startFen, moves: game.moves.map((move) => move.uci) };
    const limit = s.limit === 'depth' ? { depth: s.depth } : { movetime: s.time };
    return { kind: 'play', ply: end, fen, position, limit };
  }

  AskEngine() {
    const want = this.WantedSearch();
    const key = want ? JSON.stringify([want.kind, want.position, want.limit]) : null;
    if (key === this.searchKey) return;
    this.searchKey = key;
    this.board.showBestMove(null);
    if (!want) {
      if (this.engine.busy) this.engine.cancel();
      this.searching = false;
      if (this.result.over) this.panel.clear();
      this.panel.setState('idle', this.result.over ? this.result.text : this.settings.mode === 'analyse' && this.settings.paused ? 'Analysis stopped.' : '');
      return;
    }
    if (this.engine.state === 'failed') {
      this.searchKey = null;
      this.searching = false;
      this.panel.setState('off', 'No engine.');
      return;
    }
    this.panel.clear();
    this.lastDepth = 0;
    this.searching = true;
    this.panel.setState(want.kind === 'play' ? 'thinking' : 'analysing', want.kind === 'play' ? 'Thinking\u2026' : 'Analysing\u2026');
    this.engine.search(want.position, want.limit, (record) => this.EngineInfo(want, key, record))
      .then((answer) => this.EngineAnswer(want, key, answer));
  }

  EngineInfo(want, key, record) {
    if (key !== this.searchKey) return;
    const verb = want.kind === 'play' ? 'Thinking' : 'Analysing';
    if (record.kind === 'currmove') {
      this.panel.setState(want.kind === 'play' ? 'thinking' : 'analysing', `${verb}: depth ${record.depth}, move ${record.number}`);
      return;
    }
    if (!record.score || record.depth === undefined) return;
    const score = WhiteScore(record.score, want.fen.split(' ')[1]);
    this.lastDepth = record.depth;
    this.panel.showReport({ ...record, score, san: LineToSan(want.fen, record.pv) }, want.fen);
    if (want.kind === 'analyse') this.board.showBestMove(ParseMove(record.pv[0]));
    const stored = this.game.scores[want.ply];
    if (!stored || stored.depth <= record.depth) {
      this.game.setScore(want.ply, { ...score, depth: record.depth });
      this.plot.show(this.game.scores, this.game.fens.length, this.game.ply);
    }
  }

  EngineAnswer(want, key, answer) {
    if (key !== this.searchKey || answer.superseded) return;
    this.searching = false;
    if (want.kind === 'analyse') {
      const depth = this.lastDepth ? ` at depth ${this.lastDepth}` : '';
      this.panel.setState(answer.stopped ? 'stopped' : 'finished', answer.stopped ? `Stopped${depth}.` : `Finished${depth}.`);
      this.ShowStatus();
      this.Save();
      return;
    }
    this.panel.setState('idle', '');
    const move = ParseMove(answer.bestmove);
    this.game.goTo(this.game.length);
    if (!move || !this.game.play(move.from, move.to, move.promotion)) {
      this.Message(`The engine answered a move that is not legal here: ${answer.bestmove}.`, 'error');
    }
    this.Update();
  }

  // detail: the message when the engine failed.
  EngineState(state, detail) {
    const status = $('engine-status');
    status.dataset.state = state;
    if (state === 'starting') status.textContent = 'Loading the engine\u2026';
    else if (state === 'failed') status.textContent = 'The engine is not running.';
    else status.textContent = `${this.engine.name || 'Engine'} \u00b7 ${state === 'idle' ? 'ready' : 'searching'}`;
    $('engine-problem').hidden = state !== 'failed';
    if (state === 'failed') {
      $('engine-problem-text').textContent = detail;
      this.searchKey = null;
      this.searching = false;
      this.panel.setState('off', 'No engine.');
      this.ShowStatus();
    }
  }
}

window.addEventListener('DOMContentLoaded', () => new Page());
