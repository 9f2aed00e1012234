// The judged move in the review panel (#review-move). At the position after
// a move the review judged: its number and sign, the judgement, the score
// before and after it and its accuracy. At an inaccuracy, mistake or
// blunder also the better move (on the board too, beside the played one),
// both engine lines in SAN, and "why it is worse": the engine's evaluation
// terms at the end of each line, compared. why_worse.js does the
// arithmetic, eval_terms.js the evaluation; this module only shows them.
import { Chess } from 'chess.js';
import { lineEndFen, termDifferences, reasonText } from './why_worse.js';
import { evalTrace } from './eval_terms.js';
import { lineToSan } from './game.js';
import { numberedLine } from './analysis_panel.js';
import { parseMove } from './uci.js';
import { formatScore, whiteScore } from './score.js';
import { element, movePlayed } from './review_dom.js';

const LABELS = { inaccuracy: 'Inaccuracy', mistake: 'Mistake', blunder: 'Blunder' };
const TERM_COLUMNS = [['Term', ''], ['Better line', 'number'], ['Played line', 'number'], ['Difference', 'number']];

export class MoveDetail {
  #box;
  #board;
  #shownPly = -1;  // the position whose move the box shows, -1 for none

  // box: the #review-move element; board: the BoardView, for the arrows.
  constructor(box, board) {
    this.#box = box;
    this.#board = board;
  }

  // The next show draws the box afresh: a new review judged the moves anew.
  forget() {
    this.#shownPly = -1;
  }

  // game: the page's Game; judged: the review's record of the move that
  // led to the position looked at, or null to show none.
  show(game, judged) {
    // 1. The board: the better move beside the played one at a judged move.
    const marked = judged && judged.judgement;
    this.#board.showReviewMoves(marked ? { played: parseMove(judged.move), better: parseMove(judged.bestMove) } : null);
    // 2. The box, hidden without a move to show.
    this.#box.hidden = !judged;
    if (!judged) {
      this.#shownPly = -1;
      return;
    }
    // 3. Drawn once per position: the explanation is asked of the engine's
    //    evaluation, and every redraw would ask again.
    if (this.#shownPly === game.ply) return;
    this.#shownPly = game.ply;
    this.#draw(game, judged);
  }

  #draw(game, judged) {
    // 1. The move, its judgement and scores.
    const fenBefore = game.fens[judged.ply];
    this.#box.dataset.judgement = judged.judgement || '';
    this.#box.replaceChildren(heading(judged, fenBefore, game.moves[judged.ply].san));
    if (!judged.judgement) return;
    // 2. The better move and both lines.
    const bestSans = lineToSan(fenBefore, judged.bestLine);
    this.#box.append(
      element('p', `${bestSans[0]} was best.`, 'review-better'),
      line('Better line', bestSans, fenBefore, 'review-better-line'),
      line('Played line', lineToSan(fenBefore, judged.playedLine), fenBefore, 'review-played-line'),
    );
    // 3. Why it is worse, said to come until the evaluation answers.
    const why = element('div', 'Why it is worse: the evaluation terms at the end of each line\u2026', 'review-why');
    this.#box.append(why);
    this.#explain(why, game.ply, fenBefore, judged);
  }

  // "Why it is worse": the two lines' last positions evaluated term by
  // term, filled in once the evaluation module has answered, unless the
  // box has moved on to another position meanwhile.
  #explain(box, ply, fenBefore, judged) {
    const betterEnd = lineEndFen(fenBefore, judged.bestLine);
    const playedEnd = lineEndFen(fenBefore, judged.playedLine);
    Promise.all([evalTrace(betterEnd), evalTrace(playedEnd)]).then(([better, played]) => {
      if (this.#shownPly !== ply) return;
      if (better.error || played.error) throw new Error(better.error || played.error);
      const rows = termDifferences(better, played, judged.colour);
      box.replaceChildren(reason(rows, playedEnd), termsTable(rows), termsNote(judged.colour));
    }).catch(() => {
      if (this.#shownPly === ply) box.textContent = 'The evaluation terms are not available.';
    });
  }
}

// "3… Nf6?? Blunder. +0.35 → #1, accuracy 0": the move and what the
// review made of it, the scores from White's side.
function heading(judged, fenBefore, san) {
  const mover = judged.colour;
  const other = mover === 'w' ? 'b' : 'w';
  const score = (value, turn) => formatScore(whiteScore(value, turn));
  const head = element('p', '', 'review-move-head');
  head.append(element('strong', movePlayed(fenBefore, san, judged.sign)));
  head.append(` ${judged.judgement ? `${LABELS[judged.judgement]}. ` : ''}` +
    `${score(judged.before, mover)} \u2192 ${score(judged.positionScore, other)}, accuracy ${Math.round(judged.accuracy)}`);
  return head;
}

function line(label, sans, fen, className) {
  const paragraph = element('p', '', className);
  paragraph.append(element('span', `${label}: `, 'label'), numberedLine(sans, fen));
  return paragraph;
}

// The reason in a line; a line that ends in mate says so first, as the
// terms do not.
function reason(rows, playedEnd) {
  const paragraph = element('p', '', 'review-reason');
  const mated = new Chess(playedEnd).isCheckmate() ? 'the played line ends in mate; at its end, ' : '';
  paragraph.append(element('span', 'Why it is worse: ', 'label'), mated + reasonText(rows));
  return paragraph;
}

// The terms of both ends side by side, the ones that differ most first.
function termsTable(rows) {
  const table = element('table', '', 'terms why-terms');
  const head = element('tr');
  for (const [text, className] of TERM_COLUMNS) head.append(element('th', text, className));
  const body = element('tbody');
  for (const row of rows) {
    const tr = element('tr');
    tr.dataset.term = row.term;
    tr.append(element('td', row.label), element('td', String(row.better), 'number'),
      element('td', String(row.played), 'number'), element('td', String(row.difference), 'number difference'));
    body.append(tr);
  }
  table.append(element('thead'), body);
  table.tHead.append(head);
  return table;
}

function termsNote(mover) {
  const side = mover === 'w' ? 'White' : 'Black';
  return element('p', `Static evaluation at the end of each engine line, centipawns from ${side}'s side; ` +
    'the difference is the played line\u2019s less the better line\u2019s.', 'terms-note');
}
