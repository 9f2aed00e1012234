// The opening of a game given as a start FEN and moves in uci form (e2e4,
// e7e8q), as morvane-review reads games: the book's name for the last
// named position the game passes through, or null.
import { Chess } from 'chess.js';

export function openingOfLine(book, startFen, moves) {
  const chess = new Chess(startFen);
  const fens = [chess.fen()];
  for (const move of moves) {
    chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
    fens.push(chess.fen());
  }
  return book.name(fens);
}
