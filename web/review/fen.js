// A FEN as a person or a PGN file gives it, checked before any of it can
// reach the engine, which trusts its input completely. Shared by the page
// and the command-line tool.
import { Chess } from 'chess.js';

// The home squares a castling right needs: the king's and the rook's.
const CASTLING_HOMES = { K: ['e1', 'h1'], Q: ['e1', 'a1'], k: ['e8', 'h8'], q: ['e8', 'a8'] };

// A FEN as typed, checked and in chess.js's normal form; throws an Error
// whose message says what is wrong.
export function checkFen(text) {
  const fen = String(text).trim().split(/\s+/).join(' ');
  if (fen === '') throw new Error('The FEN is empty.');
  let chess;
  try {
    chess = new Chess(fen);
  } catch (error) {
    throw new Error(`Not a valid FEN: ${error.message.replace(/^Invalid FEN: /, '')}.`);
  }
  checkMaterial(chess);
  // chess.js keeps a castling right whose rook is gone (and would castle
  // with it); a right counts only with the king and that rook at home.
  const fields = chess.fen().split(' ');
  const rights = [...fields[2]].filter((right) => {
    const [kingSquare, rookSquare] = CASTLING_HOMES[right] || [];
    const colour = right === right.toUpperCase() ? 'w' : 'b';
    return kingSquare && isPiece(chess.get(kingSquare), colour, 'k') && isPiece(chess.get(rookSquare), colour, 'r');
  }).join('');
  fields[2] = rights || '-';
  chess = new Chess(fields.join(' '));
  const waiting = chess.turn() === 'w' ? 'b' : 'w';
  const [waitingKing] = chess.findPiece({ type: 'k', color: waiting });
  if (chess.isAttacked(waitingKing, chess.turn())) {
    throw new Error('Not a legal position: the side that is not to move is in check.');
  }
  return chess.fen();
}

function isPiece(piece, colour, type) {
  return Boolean(piece) && piece.color === colour && piece.type === type;
}

// At most eight pawns a side, and no more extra pieces than pawns promoted.
function checkMaterial(chess) {
  for (const colour of ['w', 'b']) {
    const count = (type) => chess.findPiece({ type, color: colour }).length;
    const pawns = count('p');
    const promoted = Math.max(0, count('q') - 1) + Math.max(0, count('r') - 2) +
                     Math.max(0, count('b') - 2) + Math.max(0, count('n') - 2);
    const side = colour === 'w' ? 'White' : 'Black';
    if (pawns > 8) throw new Error(`Not a legal position: ${side} has more than eight pawns.`);
    if (pawns + promoted > 8) throw new Error(`Not a legal position: ${side} has more pieces than pawns could promote to.`);
  }
}
