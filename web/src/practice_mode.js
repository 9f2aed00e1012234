// The review's practice mode (#review-practice): one side's judged moves,
// one after the other from the position before each, and the board taking
// only that side's move. practice.js decides whether a tried move is good
// enough; this module asks the engine for the score that needs, at the
// review's depth, and shows the prompt, the verdict and the buttons (Try
// again, Next or Finish, Stop practice). While it runs the page's own
// searches wait and the page does not leave the practised position.
import { Chess } from 'chess.js';
import { PracticeSession, practiceVerdict } from './practice.js';
import { lineToSan } from './game.js';
import { parseMove } from './uci.js';
import { formatScore, whiteScore } from './score.js';
import { element, button, listenForActions, movePlayed } from './review_dom.js';

const WOULD_BE = { inaccuracy: 'an inaccuracy', mistake: 'a mistake', blunder: 'a blunder' };

export class PracticeMode {
  #box;
  #page;             // { engine, board, game(), show(ply), orient(colour) }
  #practice = null;  // { session, depth, state: 'waiting' | 'checking' | 'accepted' | 'refused', text, tried, returnTo }

  // box: the #review-practice element; page: what the practice drives,
  // show(ply) going to a position (or showing the same one again).
  constructor(box, page) {
    this.#box = box;
    this.#page = page;
    listenForActions(box, ({ action }) => this.#act(action));
  }

  get active() {
    return this.#practice !== null;
  }

  // Whether the board takes a move now: the practising side's, while a
  // try is awaited.
  mayMove(game) {
    return this.#practice !== null && this.#practice.state === 'waiting' && game.turn === this.#practice.session.colour;
  }

  // Practises colour's judged moves of review (reviewGame's result, made
  // at depth), from the first; nothing when that side has none.
  start(review, colour, depth) {
    const session = new PracticeSession(review, colour);
    if (session.count === 0) return;
    this.#practice = { session, depth, state: 'waiting', text: '', tried: null, returnTo: this.#page.game().ply };
    this.#page.orient(colour);
    this.#page.show(session.current.ply);
  }

  // Ends the practice, back at the position looked at before it unless
  // show is false (the game it practised is gone).
  stop(show = true) {
    const practice = this.#practice;
    this.#practice = null;
    if (show) this.#page.show(practice.returnTo);
  }

  // A move made on the board. One not awaited or not legal is undone (the
  // page shows its position again); the engine's move and the one played
  // in the game are judged at once, any other after a search.
  tryMove(from, to, promotion) {
    // 1. Only a legal move, made while one is awaited, counts.
    const practice = this.#practice;
    const tried = practice && practice.state === 'waiting' && from ? this.#legalTry(from, to, promotion) : null;
    if (!tried) {
      this.#page.show();
      return;
    }
    // 2. The board keeps it while it is judged.
    practice.tried = tried;
    this.#page.board.show(tried.fen, { from, to }, null);
    // 3. Judged at once, or searched first.
    const judged = practice.session.current;
    const first = practiceVerdict(judged, tried.uci, null);
    if (first.verdict === 'search') this.#check(practice, judged, tried.uci);
    else this.#settle(first);
  }

  // The box: hidden without a practice, else the move asked for, the
  // verdict and the buttons.
  show() {
    const practice = this.#practice;
    this.#box.hidden = !practice;
    if (!practice) return;
    this.#box.dataset.state = practice.state;
    this.#box.replaceChildren(this.#prompt(), this.#status(), this.#controls());
  }

  // { uci, san, from, to, fen (after it) } of a move from the practised
  // position, or null when it is not legal there.
  #legalTry(from, to, promotion) {
    const chess = new Chess(this.#page.game().fens[this.#practice.session.current.ply]);
    let move = null;
    try {
      move = chess.move({ from, to, promotion });
    } catch {
      move = null;
    }
    return move ? { uci: move.lan, san: move.san, from, to, fen: chess.fen() } : null;
  }

  // The tried move searched, then judged. A practice stopped or moved on
  // meanwhile drops the answer; without one, the move may be tried again.
  async #check(practice, judged, uci) {
    practice.state = 'checking';
    this.show();
    const score = await this.#scoreTry(judged, uci);
    if (this.#practice !== practice) return;
    if (!score) {
      practice.state = 'waiting';
      practice.text = 'The engine did not answer; try again.';
      this.#page.show();
      return;
    }
    this.#settle(practiceVerdict(judged, uci, score), score);
  }

  // The engine's score of the position after a tried move, searched to the
  // review's depth from the game's start (so that it knows the
  // repetitions); null when the engine did not answer.
  async #scoreTry(judged, uci) {
    const game = this.#page.game();
    const records = [];
    const position = { fen: game.startFen, moves: [...game.moves.slice(0, judged.ply).map((move) => move.uci), uci] };
    const answer = await this.#page.engine.search(position, { depth: this.#practice.depth }, (record) => {
      if (record.kind === 'info' && record.score) records.push(record);
    });
    if (answer.superseded || records.length === 0) return null;
    return records[records.length - 1].score;
  }

  // The verdict shown; a refused move leaves the engine's move beside it
  // on the board. score: the engine's after the tried move, when searched.
  #settle(verdict, score = null) {
    const practice = this.#practice;
    const judged = practice.session.current;
    const best = lineToSan(this.#page.game().fens[judged.ply], [judged.bestMove])[0];
    const after = score ? ` (${formatScore(whiteScore(score, judged.colour === 'w' ? 'b' : 'w'))})` : '';
    practice.state = verdict.verdict;
    practice.text = verdictText(verdict, practice.tried.san, after, best);
    if (verdict.verdict === 'refused') {
      this.#page.board.showReviewMoves({ played: parseMove(practice.tried.uci), better: parseMove(judged.bestMove) });
    }
    this.show();
  }

  #act(action) {
    if (!this.#practice) return;
    if (action === 'stop') this.stop();
    else if (action === 'retry') this.#retry();
    else if (action === 'next') this.#next();
  }

  #retry() {
    this.#awaitTry();
    this.#page.show();
  }

  // To the next judged move, or the end after the last.
  #next() {
    const next = this.#practice.session.next();
    this.#awaitTry();
    if (next) this.#page.show(next.ply);
    else this.stop();
  }

  #awaitTry() {
    this.#practice.state = 'waiting';
    this.#practice.text = '';
  }

  #prompt() {
    const { session } = this.#practice;
    const judged = session.current;
    const game = this.#page.game();
    const side = session.colour === 'w' ? 'White' : 'Black';
    const played = movePlayed(game.fens[judged.ply], game.moves[judged.ply].san, judged.sign);
    return element('p', `${side}'s judged move ${session.index + 1} of ${session.count}: ${played} was played here. ` +
      'Find a better move on the board.', 'practice-prompt');
  }

  #status() {
    const { state, text } = this.#practice;
    return element('p', state === 'checking' ? 'Checking your move\u2026' : text, 'practice-status');
  }

  // Try again after a refusal, Next (or Finish at the last) after a
  // verdict, Stop practice always.
  #controls() {
    const { state, session } = this.#practice;
    const controls = element('div', '', 'practice-controls');
    if (state === 'refused') controls.append(button('Try again', { action: 'retry' }));
    if (state === 'accepted' || state === 'refused') {
      controls.append(button(session.index + 1 < session.count ? 'Next' : 'Finish', { action: 'next' }));
    }
    controls.append(button('Stop practice', { action: 'stop' }));
    return controls;
  }
}

// The verdict in words. tried, best: the moves in SAN; after: the score
// after the tried move, as " (#1)", or '' when it was not searched.
function verdictText(verdict, tried, after, best) {
  if (verdict.verdict === 'accepted') {
    return verdict.reason === 'best' ? `Yes: ${tried} is the engine's move.` : `Yes: ${tried}${after} is as good as the engine's ${best}.`;
  }
  const why = verdict.reason === 'played' ? `${tried} is the move played in the game.` : `${tried}${after} would be ${WOULD_BE[verdict.reason]}.`;
  return `No: ${why} The engine's move: ${best}.`;
}
