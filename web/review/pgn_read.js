// A PGN file cut into games and each game read into the record that
// pgn_write.js writes. chess.js's own PGN grammar reads a game
// (tags, moves, comments, glyphs and variations); chess.js plays the main
// line, so every move is checked against the rules before it can reach
// the engine, which trusts its input completely.
//
// No DOM and no node API: the page and the command-line tool share it. The
// tool hands it the file as Latin-1, one character per byte, so that any
// byte of the input, UTF-8 names included, comes out as it went in.
import { Chess } from 'chess.js';
import { parse } from 'chess.js/src/pgn.js';
import { checkFen } from './fen.js';

const START_FEN = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const RESULTS = ['1-0', '0-1', '1/2-1/2', '*'];
const TAG_LINE = /^\s*\[[A-Za-z0-9_]+\s*"/;
const EVENT_LINE = /^\[Event /;

// The text cut into the text of each game, every byte kept: a game starts
// at a tag line that follows moves, and at every line starting with
// "[Event " (where GNU parallel's --recstart '[Event ' cuts a file, so
// that a file cut there is read into the same games). Text with nothing but
// white space in it is no game.
export function splitGames(text) {
  const games = [];
  let current = '';
  let hasMoves = false;
  for (const line of text.split(/(?<=\n)/)) {
    const isTag = TAG_LINE.test(line);
    if (current.trim() !== '' && (EVENT_LINE.test(line) || (isTag && hasMoves))) {
      games.push(current);
      current = '';
      hasMoves = false;
    }
    current += line;
    if (!isTag && line.trim() !== '') hasMoves = true;
  }
  // White space before the first game belongs to it; white space alone is
  // no game.
  if (current.trim() !== '') games.push(current);
  return games;
}

// A game's text read into { tags, startFen, comment, result, moves } with
// each main-line move's uci text too; throws an Error saying what is wrong.
export function readGame(text) {
  const nul = text.indexOf('\0');
  if (nul >= 0) throw new Error(`it holds a NUL byte (at line ${lineOf(text, nul)})`);
  // A result chess.js's grammar does not know would otherwise be reported
  // as a character out of place.
  const resultLine = /^\s*\[Result\s*"([^"]*)"\s*\]/m.exec(text);
  if (resultLine && !RESULTS.includes(resultLine[1])) {
    throw new Error(`its Result tag "${resultLine[1]}" is not a result (1-0, 0-1, 1/2-1/2 or *)`);
  }
  let tree;
  try {
    tree = parse(text);
  } catch (error) {
    throw new Error(`it cannot be read as PGN: ${parseProblem(error)}`);
  }
  const tags = Object.entries(tree.headers);
  const resultTag = tree.headers.Result;
  if (resultTag && tree.result && resultTag !== tree.result) {
    throw new Error(`its Result tag says ${resultTag} but its moves end with ${tree.result}`);
  }
  const startFen = startPosition(tree.headers);
  const moves = lineFrom(tree.root);
  playMainLine(startFen, moves);
  return { tags, startFen, comment: tree.root.comment || '', result: tree.result || resultTag || '*', moves };
}

// What the grammar stumbled on, and where.
function parseProblem(error) {
  const where = error.location ? ` at line ${error.location.start.line}, column ${error.location.start.column}` : '';
  if (error.found === null) return `the text ends too early${where}`;
  if (error.found === '[') return `a tag is broken${where}`;
  if (error.found === '{') return `a comment is not closed${where}`;
  if (error.found === '(') return `a variation is not closed${where}`;
  if (typeof error.found === 'string') return `${JSON.stringify(error.found)} cannot stand${where}`;
  return error.message;
}

function lineOf(text, index) {
  return text.slice(0, index).split('\n').length;
}

function startPosition(headers) {
  const fenName = Object.keys(headers).find((name) => name.toLowerCase() === 'fen');
  if (!fenName) return START_FEN;
  try {
    return checkFen(headers[fenName]);
  } catch (error) {
    throw new Error(`its FEN tag is not a position the game can start from: ${error.message}`);
  }
}

// The moves after a node of chess.js's tree: the first child continues the
// line, the others are variations to that child.
function lineFrom(node) {
  const moves = [];
  for (let at = node; at.variations.length > 0; at = at.variations[0]) {
    const next = at.variations[0];
    moves.push({
      san: next.move + (next.suffix ? next.suffix.join('') : ''),
      nags: next.nag || [],
      comment: next.comment || '',
      variations: at.variations.slice(1).map((start) => ({ comment: start.comment || '', moves: lineFrom(start) })),
    });
  }
  return moves;
}

// Plays the main line, giving each move its uci text and SAN; throws on the
// first move that is not legal.
function playMainLine(startFen, moves) {
  const chess = new Chess(startFen);
  const startTurn = chess.turn();
  const startNumber = chess.moveNumber();
  moves.forEach((move, ply) => {
    const san = move.san.replace(/[!?]+$/, '');
    let played = null;
    try {
      played = chess.move(san, { strict: false });
    } catch {
      played = null;
    }
    if (!played) {
      const number = startNumber + Math.floor((ply + (startTurn === 'b' ? 1 : 0)) / 2);
      const dots = chess.turn() === 'w' ? '.' : '...';
      throw new Error(`its move ${number}${dots} ${san} is not legal`);
    }
    move.uci = played.lan;
    move.san = played.san + move.san.slice(san.length);
  });
}
