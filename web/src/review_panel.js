/* global __MORVANE_VERSION__ */
// Game review in the page: the "Game review" panel (#review) and all it
// drives. "Review game" sends every position of the main line to the
// engine (review_run.js) with a progress bar and Cancel; the result marks
// the moves in the move list and on the plot, fills the plot with a score
// for every position, and shows each player's accuracy, average centipawn
// loss and judgements, with the previous and next mistake of each side. At
// a judged move the board shows the better move beside the played one, the
// panel both lines in SAN and "why it is worse": the engine's evaluation
// terms at the end of each line, compared. "Practise" steps through one
// side's judged moves and asks for a better move (practice.js).
//
// The review belongs to the game it was made for (its start and moves): it
// shows while the page's game is that game, survives a reload
// (storage.js), and goes into the copied PGN (pgn_annotate.js). While a
// review or a practice runs, the page's own searches wait (holdsEngine);
// they resume as they were once it ends.
import { Chess } from 'chess.js';
import { DEFAULT_REVIEW_DEPTH, reviewGame, judgedMoves } from './review.js';
import { plainGame, writeGame } from './pgn_annotate.js';
import { ReviewRun } from './review_run.js';
import { PracticeSession, practiceVerdict } from './practice.js';
import { lineEndFen, termDifferences, reasonText } from './why_worse.js';
import { evalTrace } from './eval_terms.js';
import { lineToSan } from './game.js';
import { numberedLine } from './analysis_panel.js';
import { parseMove } from './uci.js';
import { formatScore, whiteScore } from './score.js';
import { saveReview, loadReview } from './storage.js';

const DEPTHS = [6, 8, 10, 12, 14];
const SIDES = [['w', 'White'], ['b', 'Black']];
const LABELS = { inaccuracy: 'Inaccuracy', mistake: 'Mistake', blunder: 'Blunder' };
const WOULD_BE = { inaccuracy: 'an inaccuracy', mistake: 'a mistake', blunder: 'a blunder' };
// The engine's version, put in by the site's build (as `morvane version`
// says it); the page's review tags name it like the command-line tool's.
const ENGINE_VERSION = typeof __MORVANE_VERSION__ === 'string' ? __MORVANE_VERSION__ : 'unknown';

const $ = (id) => document.getElementById(id);

function element(tag, text = '', className = '') {
  const node = document.createElement(tag);
  if (text) node.textContent = text;
  if (className) node.className = className;
  return node;
}

function button(text, data, title = '') {
  const node = element('button', text);
  node.type = 'button';
  Object.assign(node.dataset, data);
  if (title) node.title = title;
  return node;
}

function clock(seconds) {
  const whole = Math.max(0, Math.round(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

function sameGame(a, b) {
  return a.startFen === b.startFen && a.moves.length === b.moves.length && a.moves.every((move, i) => move === b.moves[i]);
}

// The game's identity as a review knows it.
function gameKey(game) {
  return { startFen: game.startFen, moves: game.moves.map((move) => move.uci) };
}

// "12." or "12..." for the move after a FEN.
function moveNumber(fen) {
  const [, turn, , , , number] = fen.split(' ');
  return `${number}${turn === 'w' ? '.' : '\u2026'}`;
}

export class GameReview {
  #page;             // { engine, board, plot, moveList, game(), show(ply), orient(colour) }
  #saved = null;     // { startFen, moves, depth, positions } of the last review
  #result = null;    // reviewGame's result for #saved
  #depth = DEFAULT_REVIEW_DEPTH;
  #run = null;       // the review under way
  #cancelling = false;
  #practice = null;  // { session, state: 'waiting' | 'checking' | 'accepted' | 'refused', text }
  #detailPly = -1;   // the position whose move the detail shows
  #matches = false;  // whether the review is of the page's game

  constructor(page) {
    this.#page = page;
    const stored = loadReview();
    if (stored && DEPTHS.includes(stored.depth)) this.#depth = stored.depth;
    if (stored && stored.review) this.#keep(stored.review);
    this.#bind();
  }

  // While true the page starts no search of its own.
  get holdsEngine() {
    return this.#run !== null || this.#practice !== null;
  }

  get practising() {
    return this.#practice !== null;
  }

  // Whether the board takes a move now: never during a review, and in a
  // practice only the practising side's, while a try is awaited.
  mayMove(game) {
    if (this.#run) return false;
    return this.#practice.state === 'waiting' && game.turn === this.#practice.session.colour;
  }

  // The page's game, shown: called on every change of it, before the
  // move list and the plot are drawn.
  refresh(game) {
    const key = gameKey(game);
    if (this.#run && !sameGame(key, this.#run.game)) this.#cancel('The game changed: the review was cancelled.');
    this.#matches = this.#saved !== null && sameGame(key, this.#saved);
    if (this.#practice && !this.#matches) this.#endPractice(false);
    const moves = this.#matches ? this.#result.moves : [];
    this.#page.moveList.setMarks(new Map(moves.filter((move) => move.judgement).map((move) => [move.ply + 1, move])));
    this.#page.plot.setMarks(moves.filter((move) => move.judgement).map((move) => ({ ply: move.ply + 1, judgement: move.judgement })));
    this.#showControls();
    this.#showSummary();
    this.#showDetail(game);
    this.#showPractice();
  }

  // The game as PGN with the review in it, or null when the page's game
  // has no review. tags: the page's tags, as for Game.pgn.
  pgn(game, tags) {
    if (!this.#matches) return null;
    const chess = new Chess(game.startFen);
    for (const move of game.moves) chess.move(move.san);
    for (const [name, value] of Object.entries(tags)) chess.setHeader(name, value);
    const record = plainGame({
      tags: Object.entries(chess.getHeaders()), startFen: game.startFen, sans: game.moves.map((move) => move.san), result: tags.Result || '*',
    });
    const info = { engine: this.#page.engine.name || 'Morvane', version: ENGINE_VERSION, depth: this.#saved.depth };
    return writeGame(record, this.#result, info).trimEnd();
  }

  // A move made on the board during a practice.
  tryMove(from, to, promotion) {
    const practice = this.#practice;
    const game = this.#page.game();
    if (!practice || practice.state !== 'waiting' || !from) {
      this.#page.show();
      return;
    }
    const judged = practice.session.current;
    const chess = new Chess(game.fens[judged.ply]);
    let move = null;
    try {
      move = chess.move({ from, to, promotion });
    } catch {
      move = null;
    }
    if (!move) {
      this.#page.show();
      return;
    }
    const uci = move.lan;
    practice.tried = { uci, san: move.san, from, to, fen: chess.fen() };
    this.#page.board.show(chess.fen(), { from, to }, null);
    const first = practiceVerdict(judged, uci, null);
    if (first.verdict !== 'search') {
      this.#settle(first);
      return;
    }
    practice.state = 'checking';
    this.#showPractice();
    this.#scoreTry(judged, uci).then((score) => {
      if (this.#practice !== practice) return;
      if (!score) {
        practice.state = 'waiting';
        practice.text = 'The engine did not answer; try again.';
        this.#page.show();
        return;
      }
      this.#settle(practiceVerdict(judged, uci, score), score);
    });
  }

  // The wiring.

  #bind() {
    const depth = $('review-depth');
    depth.replaceChildren(...DEPTHS.map((value) => new Option(`depth ${value}`, value)));
    depth.value = String(this.#depth);
    depth.addEventListener('change', () => {
      this.#depth = Number(depth.value);
      depth.blur();
      this.#store();
    });
    $('review-start').addEventListener('click', () => this.#start());
    $('review-cancel').addEventListener('click', () => this.#cancel('Review cancelled.'));
    $('review-summary').addEventListener('click', (event) => {
      const target = event.target.closest('button[data-action]');
      if (!target) return;
      if (target.dataset.action === 'practise') this.#startPractice(target.dataset.side);
      else this.#step(target.dataset.side, target.dataset.action === 'next' ? 1 : -1);
    });
    $('review-practice').addEventListener('click', (event) => {
      const target = event.target.closest('button[data-action]');
      if (target) this.#practiceAction(target.dataset.action);
    });
  }

  #store() {
    saveReview({ depth: this.#depth, review: this.#saved });
  }

  #keep(saved) {
    this.#saved = saved;
    const game = { startTurn: saved.startFen.split(' ')[1], moves: saved.moves };
    this.#result = reviewGame(game, saved.positions);
    this.#detailPly = -1;
  }

  // Reviewing.

  async #start() {
    const game = this.#page.game();
    if (this.#run || this.#practice) return;
    if (this.#page.engine.state === 'failed' || this.#page.engine.state === 'off') {
      this.#message('The engine is not running.', 'error');
      return;
    }
    const key = gameKey(game);
    const depth = this.#depth;
    const run = new ReviewRun(this.#page.engine, key, depth, (progress) => this.#progress(progress));
    run.game = key;
    this.#run = run;
    this.#cancelling = false;
    this.#message('');
    this.#progress({ done: 0, total: run.total, secondsLeft: null });
    // The page stops its own search before the first position goes out.
    this.#page.show();
    let positions = null;
    let failure = null;
    try {
      positions = await run.run();
    } catch (error) {
      failure = error;
    }
    this.#run = null;
    this.#cancelling = false;
    $('review').dataset.state = positions ? 'done' : failure ? 'failed' : 'cancelled';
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
    $('review').dataset.state = 'cancelling';
    this.#run.cancel();
  }

  #progress({ done, total, secondsLeft }) {
    $('review').dataset.state = 'running';
    $('review-progress-bar').max = total;
    $('review-progress-bar').value = done;
    const left = secondsLeft === null ? '' : `, ${clock(secondsLeft)} left`;
    $('review-progress-text').textContent = `${done} of ${total} positions${left}`;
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

  #message(text, kind = 'ok') {
    const box = $('review-message');
    box.textContent = text;
    box.dataset.kind = kind;
    box.hidden = text === '';
  }

  #showControls() {
    const running = this.#run !== null;
    const game = this.#page.game();
    $('review-start').hidden = running;
    const engineDown = ['failed', 'off'].includes(this.#page.engine.state);
    $('review-start').disabled = this.#practice !== null || game.length === 0 || engineDown;
    $('review-start').title = engineDown ? 'A review needs the engine' : '';
    $('review-start').textContent = this.#matches ? 'Review again' : 'Review game';
    $('review-depth').disabled = running || this.#practice !== null;
    $('review-cancel').hidden = !running;
    $('review-cancel').disabled = this.#cancelling;
    $('review-progress').hidden = !running;
  }

  // The summary.

  #showSummary() {
    const table = $('review-summary');
    table.hidden = !this.#matches || this.#run !== null;
    if (table.hidden) return;
    const head = element('tr');
    for (const text of ['', 'Accuracy', 'ACPL', '?!', '?', '??', '']) head.append(element('th', text));
    const rows = SIDES.map(([colour, name]) => {
      const player = this.#result.players[colour];
      const row = element('tr');
      row.dataset.side = colour;
      const cells = [
        name,
        player.accuracy === null ? '\u2013' : player.accuracy.toFixed(1),
        player.acpl === null ? '\u2013' : String(Math.round(player.acpl)),
        String(player.inaccuracy), String(player.mistake), String(player.blunder),
      ];
      const classes = ['side', 'accuracy', 'acpl', 'inaccuracy', 'mistake', 'blunder'];
      cells.forEach((text, i) => row.append(element(i === 0 ? 'th' : 'td', text, classes[i])));
      const judged = judgedMoves(this.#result, colour).length;
      const actions = element('td', '', 'actions');
      const previous = button('\u2039', { action: 'previous', side: colour }, `${name}'s previous mistake`);
      const next = button('\u203a', { action: 'next', side: colour }, `${name}'s next mistake`);
      const practise = button('Practise', { action: 'practise', side: colour }, `Practise ${name}'s judged moves`);
      for (const control of [previous, next, practise]) control.disabled = judged === 0 || this.#practice !== null;
      actions.append(previous, next, practise);
      row.append(actions);
      return row;
    });
    const caption = element('caption', `Depth ${this.#saved.depth}: inaccuracies ?!, mistakes ?, blunders ??`);
    table.replaceChildren(caption, element('thead'), element('tbody'));
    table.tHead.append(head);
    table.tBodies[0].append(...rows);
  }

  // To the previous or next judged move of a side, from the position looked
  // at: the position after that move.
  #step(colour, direction) {
    const game = this.#page.game();
    const plies = judgedMoves(this.#result, colour).map((move) => move.ply + 1);
    const target = direction > 0 ? plies.find((ply) => ply > game.ply) : plies.reverse().find((ply) => ply < game.ply);
    if (target !== undefined) this.#page.show(target);
  }

  // The move that led to the position looked at.

  #showDetail(game) {
    const box = $('review-move');
    const judged = this.#matches && !this.#run && !this.#practice && game.ply > 0 ? this.#result.moves[game.ply - 1] : null;
    this.#page.board.showReviewMoves(judged && judged.judgement ? { played: parseMove(judged.move), better: parseMove(judged.bestMove) } : null);
    box.hidden = !judged;
    if (!judged) {
      this.#detailPly = -1;
      return;
    }
    if (this.#detailPly === game.ply) return;
    this.#detailPly = game.ply;
    const fenBefore = game.fens[judged.ply];
    const mover = judged.colour;
    const san = game.moves[judged.ply].san;
    const score = (value, turn) => formatScore(whiteScore(value, turn));
    const head = element('p', '', 'review-move-head');
    head.append(element('strong', `${moveNumber(fenBefore)} ${san}${judged.sign}`));
    const other = mover === 'w' ? 'b' : 'w';
    head.append(` ${judged.judgement ? `${LABELS[judged.judgement]}. ` : ''}` +
      `${score(judged.before, mover)} \u2192 ${score(judged.positionScore, other)}, accuracy ${Math.round(judged.accuracy)}`);
    box.dataset.judgement = judged.judgement || '';
    box.replaceChildren(head);
    if (!judged.judgement) return;
    const bestSans = lineToSan(fenBefore, judged.bestLine);
    const playedSans = lineToSan(fenBefore, judged.playedLine);
    box.append(
      element('p', `${bestSans[0]} was best.`, 'review-better'),
      this.#line('Better line', bestSans, fenBefore, 'review-better-line'),
      this.#line('Played line', playedSans, fenBefore, 'review-played-line'),
    );
    const why = element('div', 'Why it is worse: the evaluation terms at the end of each line\u2026', 'review-why');
    box.append(why);
    this.#explain(why, game.ply, fenBefore, judged);
  }

  #line(label, sans, fen, className) {
    const line = element('p', '', className);
    line.append(element('span', `${label}: `, 'label'), numberedLine(sans, fen));
    return line;
  }

  // "Why it is worse": the two lines' last positions evaluated term by
  // term, filled in once the evaluation module has answered.
  #explain(box, ply, fenBefore, judged) {
    const betterEnd = lineEndFen(fenBefore, judged.bestLine);
    const playedEnd = lineEndFen(fenBefore, judged.playedLine);
    Promise.all([evalTrace(betterEnd), evalTrace(playedEnd)]).then(([better, played]) => {
      if (this.#detailPly !== ply) return;
      if (better.error || played.error) throw new Error(better.error || played.error);
      const rows = termDifferences(better, played, judged.colour);
      const side = judged.colour === 'w' ? 'White' : 'Black';
      const reason = element('p', '', 'review-reason');
      // A line that ends in mate says so first: the terms do not.
      const mated = new Chess(playedEnd).isCheckmate() ? 'the played line ends in mate; at its end, ' : '';
      reason.append(element('span', 'Why it is worse: ', 'label'), mated + reasonText(rows));
      const table = element('table', '', 'terms why-terms');
      const head = element('tr');
      for (const [text, className] of [['Term', ''], ['Better line', 'number'], ['Played line', 'number'], ['Difference', 'number']]) {
        head.append(element('th', text, className));
      }
      const body = element('tbody');
      for (const row of rows) {
        const line = element('tr');
        line.dataset.term = row.term;
        line.append(element('td', row.label), element('td', String(row.better), 'number'),
          element('td', String(row.played), 'number'), element('td', String(row.difference), 'number difference'));
        body.append(line);
      }
      table.append(element('thead'), body);
      table.tHead.append(head);
      const note = element('p', `Static evaluation at the end of each engine line, centipawns from ${side}'s side; ` +
        'the difference is the played line\u2019s less the better line\u2019s.', 'terms-note');
      box.replaceChildren(reason, table, note);
    }).catch(() => {
      if (this.#detailPly === ply) box.textContent = 'The evaluation terms are not available.';
    });
  }

  // Practice.

  #startPractice(colour) {
    if (!this.#matches || this.#run) return;
    const session = new PracticeSession(this.#result, colour);
    if (session.count === 0) return;
    this.#practice = { session, state: 'waiting', text: '', returnTo: this.#page.game().ply };
    this.#page.orient(colour);
    this.#page.show(session.current.ply);
  }

  #endPractice(show = true) {
    const practice = this.#practice;
    this.#practice = null;
    if (show) this.#page.show(practice.returnTo);
  }

  #practiceAction(action) {
    const practice = this.#practice;
    if (!practice) return;
    if (action === 'stop') {
      this.#endPractice();
    } else if (action === 'retry') {
      practice.state = 'waiting';
      practice.text = '';
      this.#page.show();
    } else if (action === 'next') {
      const next = practice.session.next();
      practice.state = 'waiting';
      practice.text = '';
      if (next) this.#page.show(next.ply);
      else this.#endPractice();
    }
  }

  // The engine's score of the position after a tried move, searched to the
  // review's depth; null when the engine did not answer.
  async #scoreTry(judged, uci) {
    const game = this.#page.game();
    const records = [];
    const position = { fen: game.startFen, moves: [...game.moves.slice(0, judged.ply).map((move) => move.uci), uci] };
    const answer = await this.#page.engine.search(position, { depth: this.#saved.depth }, (record) => {
      if (record.kind === 'info' && record.score) records.push(record);
    });
    if (answer.superseded || records.length === 0) return null;
    return records[records.length - 1].score;
  }

  #settle(verdict, score = null) {
    const practice = this.#practice;
    const judged = practice.session.current;
    const fenBefore = this.#page.game().fens[judged.ply];
    const best = lineToSan(fenBefore, [judged.bestMove])[0];
    const tried = practice.tried.san;
    const after = score ? ` (${formatScore(whiteScore(score, judged.colour === 'w' ? 'b' : 'w'))})` : '';
    practice.state = verdict.verdict;
    if (verdict.verdict === 'accepted') {
      practice.text = verdict.reason === 'best' ? `Yes: ${tried} is the engine's move.` : `Yes: ${tried}${after} is as good as the engine's ${best}.`;
    } else {
      const why = verdict.reason === 'played' ? `${tried} is the move played in the game.` : `${tried}${after} would be ${WOULD_BE[verdict.reason]}.`;
      practice.text = `No: ${why} The engine's move: ${best}.`;
      this.#page.board.showReviewMoves({ played: parseMove(practice.tried.uci), better: parseMove(judged.bestMove) });
    }
    this.#showPractice();
  }

  #showPractice() {
    const box = $('review-practice');
    const practice = this.#practice;
    box.hidden = !practice;
    if (!practice) return;
    const { session } = practice;
    const judged = session.current;
    const game = this.#page.game();
    const side = session.colour === 'w' ? 'White' : 'Black';
    const fenBefore = game.fens[judged.ply];
    const played = `${moveNumber(fenBefore)} ${game.moves[judged.ply].san}${judged.sign}`;
    box.dataset.state = practice.state;
    const prompt = element('p', `${side}'s judged move ${session.index + 1} of ${session.count}: ${played} was played here. ` +
      'Find a better move on the board.', 'practice-prompt');
    const status = element('p', practice.state === 'checking' ? 'Checking your move\u2026' : practice.text, 'practice-status');
    const controls = element('div', '', 'practice-controls');
    if (practice.state === 'refused') controls.append(button('Try again', { action: 'retry' }));
    if (practice.state === 'accepted' || practice.state === 'refused') {
      controls.append(button(session.index + 1 < session.count ? 'Next' : 'Finish', { action: 'next' }));
    }
    controls.append(button('Stop practice', { action: 'stop' }));
    box.replaceChildren(prompt, status, controls);
  }
}
