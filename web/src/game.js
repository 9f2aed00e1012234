// The game: a start position and the moves played from it, with the ply
// being looked at. chess.js knows the rules; this module checks what a
// person types (FEN, PGN) before any of it can reach the engine, which
// trusts its input completely.
import { Chess } from 'chess.js';
import { checkFen } from '../review/fen.js';
import { readGame, splitGames } from '../review/pgn_read.js';
import { plainGame } from '../review/pgn_write.js';
import { moveText } from './uci.js';

export { checkFen };

export const START_FEN = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';

// The moves of a line (e2e4 ...) from a FEN in SAN, up to the first move
// that is not legal there.
export function lineToSan(fen, line) {
  const chess = new Chess(fen);
  const sans = [];
  for (const text of line) {
    const move = playText(chess, text);
    if (!move) break;
    sans.push(move.san);
  }
  return sans;
}

// Plays a move given as e2e4 / a7a8q; null when it is not legal.
function playText(chess, text) {
  const match = /^([a-h][1-8])([a-h][1-8])([qrbn])?$/.exec(text);
  if (!match) return null;
  try {
    return chess.move({ from: match[1], to: match[2], promotion: match[3] });
  } catch {
    return null;
  }
}

export class Game {
  // A game from a start FEN (checked) and moves as e2e4; throws when the
  // FEN or a move is not valid.
  constructor(startFen = START_FEN, moveTexts = []) {
    this.startFen = checkFen(startFen);
    this.moves = [];            // { uci, san, from, to, colour }, in order
    this.fens = [this.startFen]; // the position before each move, and after the last
    this.scores = [];           // per position: the engine's White-side score, if any
    this.ply = 0;               // the position being looked at
    // The PGN record the game was loaded from (pgn_read.js's readGame), or
    // null: its tags, result, comments and variations go into the PGN the
    // page writes, whatever was played or taken back since.
    this.source = null;
    const chess = new Chess(this.startFen);
    for (const text of moveTexts) {
      const move = playText(chess, text);
      if (!move) throw new Error(`Not a legal move here: ${text}.`);
      this.#record(move, chess.fen());
    }
    this.ply = this.moves.length;
  }

  // A game read from PGN text (one game, read as morvane-review reads it);
  // throws with a message when it is not valid.
  static fromPgn(text) {
    if (String(text).trim() === '') throw new Error('The PGN is empty.');
    const games = splitGames(String(text));
    if (games.length > 1) throw new Error(`Not a valid PGN: it holds ${games.length} games, and one loads at a time.`);
    let read;
    try {
      read = readGame(games[0]);
    } catch (error) {
      throw new Error(`Not a valid PGN: ${error.message.replace(/^it cannot be read as PGN: /, '')}.`);
    }
    if (read.tags.length === 0 && read.moves.length === 0) throw new Error('Not a valid PGN: it holds no moves and no tags.');
    return new Game(read.startFen, read.moves.map((move) => move.uci));
  }

  // The stored form, and the game back from it (null when it does not hold).
  toJSON() {
    return { startFen: this.startFen, moves: this.moves.map((move) => move.uci), ply: this.ply, scores: this.scores, source: this.source };
  }

  static fromJSON(data) {
    try {
      const game = new Game(data.startFen, data.moves);
      game.ply = Math.max(0, Math.min(game.moves.length, Number(data.ply) | 0));
      if (Array.isArray(data.scores)) game.scores = data.scores.slice(0, game.fens.length).map(validScore);
      game.source = validSource(data.source, game.startFen);
      return game;
    } catch {
      return null;
    }
  }

  get length() {
    return this.moves.length;
  }

  get fen() {
    return this.fens[this.ply];
  }

  get atEnd() {
    return this.ply === this.moves.length;
  }

  // The side to move in the position looked at: 'w' or 'b'.
  get turn() {
    return this.fen.split(' ')[1];
  }

  // What the engine needs for the position looked at: the start and the
  // moves since, so that it knows the repetitions.
  get enginePosition() {
    return { fen: this.startFen, moves: this.moves.slice(0, this.ply).map((move) => move.uci) };
  }

  // The position after ply moves in chess.js, with its history (for
  // repetitions).
  replay(ply) {
    const chess = new Chess(this.startFen);
    for (const move of this.moves.slice(0, ply)) chess.move(move.san);
    return chess;
  }

  legalMovesFrom(square) {
    return new Chess(this.fen).moves({ square, verbose: true });
  }

  // Plays a move in the position looked at, dropping the moves that
  // followed it; returns the move or null when it is not legal.
  play(from, to, promotion) {
    const chess = new Chess(this.fen);
    const move = playText(chess, from + to + (promotion || ''));
    if (!move) return null;
    this.#truncate(this.ply);
    this.#record(move, chess.fen());
    this.ply = this.moves.length;
    return this.moves[this.moves.length - 1];
  }

  // Drops the last count moves and looks at the end.
  takeBack(count) {
    this.#truncate(Math.max(0, this.moves.length - count));
    this.ply = this.moves.length;
  }

  goTo(ply) {
    this.ply = Math.max(0, Math.min(this.moves.length, ply));
  }

  // Whether the game is over after ply moves, and why: { over, text,
  // score (the PGN result) }, with check (the square of a king in check).
  resultAt(ply) {
    const chess = this.replay(ply);
    const check = chess.inCheck() ? chess.findPiece({ type: 'k', color: chess.turn() })[0] : null;
    return { ...outcome(chess), check };
  }

  // The game as the record pgn_write.js's writeGame takes. A loaded game
  // keeps its own tags and comments, and its result while its moves are
  // the loaded ones (else the result the board shows, which its Result tag
  // follows); the moves past the loaded line are plain. Any other game gets
  // tags (the page's, in chess.js's order).
  pgnRecord(tags = {}) {
    const sans = this.moves.map((move) => move.san);
    const source = this.source;
    if (!source) {
      const chess = this.replay(this.moves.length);
      for (const [name, value] of Object.entries(tags)) chess.setHeader(name, value);
      return plainGame({ tags: Object.entries(chess.getHeaders()), startFen: this.startFen, sans, result: tags.Result || '*' });
    }
    const record = plainGame({ tags: [], startFen: this.startFen, sans });
    let same = 0;
    while (same < this.moves.length && same < source.moves.length && source.moves[same].uci === this.moves[same].uci) same += 1;
    record.moves.splice(0, same, ...source.moves.slice(0, same).map(copyMove));
    record.comment = source.comment;
    const whole = same === this.moves.length && same === source.moves.length;
    record.result = whole ? source.result : this.resultAt(this.moves.length).score;
    record.tags = source.tags.map(([name, value]) => [name, name === 'Result' ? record.result : value]);
    return record;
  }

  // The whole game as PGN, with the given tags.
  pgn(tags = {}) {
    const chess = new Chess(this.startFen);
    for (const move of this.moves) chess.move(move.san);
    for (const [name, value] of Object.entries(tags)) chess.setHeader(name, value);
    return chess.pgn({ maxWidth: 80 });
  }

  setScore(ply, score) {
    this.scores[ply] = score;
  }

  #record(move, fenAfter) {
    this.moves.push({ uci: moveText(move), san: move.san, from: move.from, to: move.to, colour: move.color });
    this.fens.push(fenAfter);
  }

  #truncate(length) {
    this.moves.length = length;
    this.fens.length = length + 1;
    this.scores.length = Math.min(this.scores.length, length + 1);
  }
}

// How a position ends the game, if it does.
function outcome(chess) {
  const winner = chess.turn() === 'w' ? 'Black' : 'White';
  if (chess.isCheckmate()) return { over: true, text: `${winner} wins by checkmate.`, score: winner === 'White' ? '1-0' : '0-1' };
  if (chess.isStalemate()) return { over: true, text: 'Draw by stalemate.', score: '1/2-1/2' };
  if (chess.isInsufficientMaterial()) return { over: true, text: 'Draw: neither side can mate.', score: '1/2-1/2' };
  if (chess.isThreefoldRepetition()) return { over: true, text: 'Draw by threefold repetition.', score: '1/2-1/2' };
  if (chess.isDrawByFiftyMoves()) return { over: true, text: 'Draw by the fifty-move rule.', score: '1/2-1/2' };
  return { over: false, text: '', score: '*' };
}

function copyMove(move) {
  return { san: move.san, nags: move.nags.slice(), comment: move.comment, variations: move.variations.map(copyLine) };
}

function copyLine(line) {
  return { comment: line.comment, moves: line.moves.map(copyMove) };
}

// A stored PGN record as readGame makes them, for a game starting at
// startFen; null when it does not hold (what writeGame would trip on).
const RESULTS = ['1-0', '0-1', '1/2-1/2', '*'];
const UCI_MOVE = /^[a-h][1-8][a-h][1-8][qrbn]?$/;

function validSource(source, startFen) {
  if (!source || source.startFen !== startFen || !RESULTS.includes(source.result) || typeof source.comment !== 'string') return null;
  const tags = Array.isArray(source.tags) && source.tags.every((tag) => Array.isArray(tag) && tag.length === 2 &&
    tag.every((part) => typeof part === 'string'));
  if (!tags || !validLine(source.moves) || !source.moves.every((move) => UCI_MOVE.test(move.uci))) return null;
  return { tags: source.tags.map(([name, value]) => [name, value]), startFen, comment: source.comment, result: source.result,
    moves: source.moves.map((move) => ({ ...copyMove(move), uci: move.uci })) };
}

function validLine(moves) {
  return Array.isArray(moves) && moves.every((move) => move && typeof move.san === 'string' && typeof move.comment === 'string' &&
    Array.isArray(move.nags) && move.nags.every((nag) => typeof nag === 'string') && Array.isArray(move.variations) &&
    move.variations.every((line) => line && typeof line.comment === 'string' && validLine(line.moves)));
}

// A stored score as the page makes them: { cp } or { mate }, with the
// depth it was searched to.
function validScore(score) {
  if (!score) return undefined;
  const depth = Number.isFinite(score.depth) ? score.depth : 0;
  if (Number.isFinite(score.cp)) return { cp: score.cp, depth };
  if (Number.isFinite(score.mate)) return { mate: score.mate, depth };
  return undefined;
}
