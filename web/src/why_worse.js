// "Why it is worse": at a judged move, the engine's static evaluation of
// the last position of the line after the better move and of the line
// after the played move, term by term, compared from the mover's view. The
// terms that differ most come first, so that a person reads at once what
// the engine sees at the end of each line: "material −300, king shelter
// −45" (the played line ends 300 centipawns of material worse for the
// mover). Pure arithmetic on the traces of morvane_eval_json; no DOM.
import { Chess } from 'chess.js';

// How many terms the one-line reason names.
const NAMED_TERMS = 3;

// The FEN at the end of a line (moves as e2e4) played from a FEN, up to
// its first move that is not legal there.
export function lineEndFen(fen, line) {
  const chess = new Chess(fen);
  for (const text of line) {
    try {
      chess.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] });
    } catch {
      break;
    }
  }
  return chess.fen();
}

// The terms of two traces side by side from the mover's view ('w' or 'b'):
// [{ term, label, better, played, difference }] where better and played
// are the terms' balances for the mover and difference = played − better,
// the terms that differ most first (ties in the engine's order).
export function termDifferences(betterTrace, playedTrace, mover) {
  const sign = mover === 'w' ? 1 : -1;
  const played = new Map(playedTrace.terms.map((term) => [term.term, term]));
  const rows = betterTrace.terms.map((term, order) => {
    const other = played.get(term.term);
    const better = sign * term.balance;
    const playedBalance = other ? sign * other.balance : 0;
    return { term: term.term, label: term.label, better, played: playedBalance, difference: playedBalance - better, order };
  });
  rows.sort((a, b) => Math.abs(b.difference) - Math.abs(a.difference) || a.order - b.order);
  for (const row of rows) delete row.order;
  return rows;
}

function signed(value) {
  return value > 0 ? `+${value}` : value < 0 ? `\u2212${-value}` : '0';
}

// The reason in a few words: the terms that differ, most first, with the
// played line's difference ("material −300, king shelter −45"), or a note
// that the two ends evaluate the same term by term.
export function reasonText(differences) {
  const named = differences.filter((row) => row.difference !== 0).slice(0, NAMED_TERMS);
  if (named.length === 0) return 'the two lines end in positions the evaluation scores alike';
  return named.map((row) => `${row.label} ${signed(row.difference)}`).join(', ');
}
