// A PGN file cut into games and each game read into the record that
// pgn_write.js writes. @mliebelt/pgn-parser reads a game's grammar (tags,
// move numbers, moves, glyphs, variations, results, ";" comments); chess.js
// plays the main line, so that every move is checked against the rules
// before it can reach the engine, which trusts its input completely.
//
// Before the parser sees a game, every comment is swapped for a placeholder
// naming it: the parser reads commands such as [%clk] out of comments and
// joins the comments after a move into one text, while the review keeps
// each comment as it was written. The same pass blanks a byte-order mark and
// "%" escape lines, gives castling written with zeros its letters, and puts
// a comment that stands between a move number and its move before the
// number, and one between a move and its glyph after the glyph; the parser
// takes none of these.
//
// No DOM and no node API: the page and the command-line tool share it. The
// tool hands it the file as Latin-1, one character per byte, so that any
// byte of the input, UTF-8 names included, comes out as it went in.
import { Chess } from 'chess.js';
import { parseGame } from '@mliebelt/pgn-parser';
import { checkFen } from './fen.js';

const START_FEN = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const RESULTS = ['1-0', '0-1', '1/2-1/2', '*'];
const TAG_LINE = /^\s*\[[A-Za-z0-9_]+\s*"/;
const EVENT_LINE = /^\[Event /;
// A byte-order mark as UTF-8 bytes read as Latin-1, or as one character.
const BYTE_ORDER_MARKS = ['\xEF\xBB\xBF', '\uFEFF'];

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
    const isTag = TAG_LINE.test(withoutByteOrderMark(line));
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

function withoutByteOrderMark(text) {
  const mark = BYTE_ORDER_MARKS.find((bom) => text.startsWith(bom));
  return mark ? text.slice(mark.length) : text;
}

// A game's text read into { tags, startFen, comment, result, moves } with
// each main-line move's uci text too; throws an Error saying what is wrong.
//   moves: [{ san, nags: ['1', ...], comment, variations: [{ comment, moves }], uci }]
// A move's suffix (!, ?, !?, ...) is among its nags as the number it stands
// for, as PGN's export form writes it.
export function readGame(text) {
  const nul = text.indexOf('\0');
  if (nul >= 0) throw new Error(`it holds a NUL byte (at ${placeOf(text, nul)})`);
  let prepared;
  try {
    prepared = prepare(text);
  } catch (error) {
    throw new Error(`it cannot be read as PGN: ${error.message}`);
  }
  const tagResult = /^\s*\[Result\s*"([^"]*)"\s*\]/m.exec(prepared.text);
  // The parser would report a result it does not know as a character out
  // of place.
  if (tagResult && !RESULTS.includes(tagResult[1])) {
    throw new Error(`its Result tag "${tagResult[1]}" is not a result (1-0, 0-1, 1/2-1/2 or *)`);
  }
  const lead = prepared.text.length - prepared.text.trimStart().length;
  let tree;
  try {
    tree = parseGame(prepared.text.slice(lead), { startRule: 'game' });
  } catch (error) {
    throw new Error(`it cannot be read as PGN: ${parseProblem(text, prepared, error, lead)}`);
  }
  const movesResult = prepared.result;
  const resultTag = tagResult ? tagResult[1] : null;
  if (resultTag && movesResult && resultTag !== movesResult) {
    throw new Error(`its Result tag says ${resultTag} but its moves end with ${movesResult}`);
  }
  // The parser sets the Result tag to the result the moves end with, and
  // adds it when the game has none: the tags go back as the game has them.
  const tags = Object.entries(tree.tags || {})
    .filter(([name]) => name !== 'messages' && (name !== 'Result' || resultTag))
    .map(([name, value]) => [name, name === 'Result' ? resultTag : tagText(value)]);
  const startFen = startPosition(tags);
  const pgnMoves = tree.moves.filter((move) => typeof move !== 'string');
  const main = lineFrom(pgnMoves, prepared.comments);
  const comment = joinComments([commentsIn(tree.gameComment?.comment, prepared.comments), main.comment]);
  playMainLine(startFen, main.moves);
  return { tags, startFen, comment, result: movesResult || resultTag || '*', moves: main.moves };
}

// The parser gives dates, times and time controls as records holding the
// text as written.
function tagText(value) {
  return value !== null && typeof value === 'object' ? String(value.value ?? '') : String(value);
}

// The text with each comment swapped for a placeholder "{cN}" (N its index
// in comments), and with what the parser does not take rewritten, every
// other character where it was:
//   { text, comments: [text, ...], result, map: [[at, from], ...] }
// where result is the one the moves end with (null if none) and map leads
// an offset in text back to one in the game's text (see originalOffset).
function prepare(source) {
  const comments = [];
  const map = [];
  const openVariations = [];
  let text = '';
  let at = 0;
  let inTag = false;
  let hasMovetext = false;
  const mark = BYTE_ORDER_MARKS.find((bom) => source.startsWith(bom));
  if (mark) {
    text = ' '.repeat(mark.length);
    at = mark.length;
  }
  const swap = (end, replacement) => {
    text += replacement;
    at = end;
    map.push([text.length, at]);
  };
  while (at < source.length) {
    const char = source[at];
    const lineStart = at === 0 || source[at - 1] === '\n';
    if (char === '%' && lineStart && !inTag) {
      // An escape line: for other programs, skipped.
      const end = lineEnd(source, at);
      swap(end, ' '.repeat(end - at));
    } else if (char === '{') {
      const end = source.indexOf('}', at + 1);
      if (end < 0) throw new Error(`a comment is not closed (it opens at ${placeOf(source, at)})`);
      comments.push(source.slice(at + 1, end));
      swap(end + 1, `{c${comments.length - 1}}`);
    } else if (char === ';' && !inTag) {
      const end = lineEnd(source, at);
      comments.push(source.slice(at + 1, end).replace(/\r$/, ''));
      swap(end, `{c${comments.length - 1}}`);
    } else if (char === '"' && inTag) {
      const end = stringEnd(source, at);
      if (end < 0) throw new Error(`a tag is broken at ${placeOf(source, at)}: its value has no closing quote`);
      text += source.slice(at, end + 1);
      at = end + 1;
    } else {
      const castling = /^0-0(-0)?(?![-\w/])/.exec(source.slice(at, at + 6));
      if (castling && !inTag && /[\s.()}]/.test(source[at - 1] ?? ' ')) {
        text += castling[0].replace(/0/g, 'O');
        at += castling[0].length;
        continue;
      }
      if (char === '[' && !hasMovetext) inTag = true;
      else if (char === ']') inTag = false;
      else if (!inTag && /\S/.test(char)) hasMovetext = true;
      if (char === '(' && !inTag) openVariations.push(at);
      if (char === ')' && !inTag && openVariations.pop() === undefined) {
        throw new Error(`a variation closes at ${placeOf(source, at)} that was never opened`);
      }
      text += char;
      at += 1;
    }
  }
  if (openVariations.length > 0) {
    throw new Error(`a variation is not closed (it opens at ${placeOf(source, openVariations.at(-1))})`);
  }
  // A comment between a move number and its move ("12. {c3} Nf3") goes
  // before the number, where the parser takes it; the length stays.
  text = text.replace(/(?<=^|[\s()}])(\d+\s*\.+\s*)((?:\{c\d+\}\s*)+)(?=[A-Za-z])/g, '$2$1');
  // A glyph after a comment ("Nf3 {c3} $14") goes before it, with its move.
  text = text.replace(/((?:\{c\d+\}\s*)+)((?:\$\d+\s*)+)/g, '$2$1');
  const ending = /(?:^|[\s)}])(1-0|0-1|1\/2-1\/2|1\/2|\*)\s*$/.exec(text);
  // A game of tags alone (or a comment alone) has no result for the
  // parser to end with.
  if (!ending && !/[^\s]/.test(text.replace(/\[[^\]"]*"(?:[^"\\]|\\.)*"\s*\]/g, '').replace(/\{c\d+\}/g, ''))) text += '\n*';
  const result = ending ? (ending[1] === '1/2' ? '1/2-1/2' : ending[1]) : null;
  return { text, comments, result, map };
}

function lineEnd(text, at) {
  const end = text.indexOf('\n', at);
  return end < 0 ? text.length : end;
}

// The index of the quote that closes the tag value opening at `at`; -1 if
// the line ends first.
function stringEnd(text, at) {
  for (let i = at + 1; i < text.length; ++i) {
    if (text[i] === '\\') i += 1;
    else if (text[i] === '"') return i;
    else if (text[i] === '\n') return -1;
  }
  return -1;
}

// An offset in the prepared text as one in the game's text.
function originalOffset(map, offset) {
  let from = [0, 0];
  for (const pair of map) {
    if (pair[0] > offset) break;
    from = pair;
  }
  return from[1] + (offset - from[0]);
}

// "line L, column C" of an offset in a text.
function placeOf(text, offset) {
  const before = text.slice(0, offset);
  const line = before.split('\n').length;
  return `line ${line}, column ${offset - before.lastIndexOf('\n')}`;
}

// What the parser stumbled on, named in the game's own text: the text
// ending too early, a broken tag line, or the word that cannot stand where
// it is.
function parseProblem(source, prepared, error, lead) {
  // The parser goes down one call a move: a game of thousands of moves
  // runs out of stack.
  if (error instanceof RangeError) return 'it has too many moves to read';
  if (!error.location) return error.message;
  const offset = Math.min(originalOffset(prepared.map, error.location.start.offset + lead), source.length);
  if (error.found === null || offset >= source.trimEnd().length) return `the text ends too early, at ${placeOf(source, offset)}`;
  const start = source.lastIndexOf('\n', offset - 1) + 1;
  const line = source.slice(start, lineEnd(source, offset)).trim();
  if (line.startsWith('[')) return `a tag is broken at ${placeOf(source, offset)}: ${clip(line)}`;
  let wordStart = offset;
  while (wordStart > start && /\S/.test(source[wordStart - 1])) wordStart -= 1;
  const word = /^\S*/.exec(source.slice(wordStart))[0];
  return `${JSON.stringify(clip(word))} cannot stand at ${placeOf(source, wordStart)}`;
}

function clip(text) {
  return text.length > 40 ? `${text.slice(0, 37)}...` : text;
}

function startPosition(tags) {
  const fen = tags.find(([name]) => name.toLowerCase() === 'fen');
  if (!fen) return START_FEN;
  try {
    return checkFen(fen[1]);
  } catch (error) {
    throw new Error(`its FEN tag is not a position the game can start from: ${error.message}`);
  }
}

// The comments a placeholder text names ("c3 c4"), as written.
function commentsIn(placeholders, comments) {
  return joinComments((placeholders || '').match(/c\d+/g)?.map((name) => comments[Number(name.slice(1))]) || []);
}

// Several comments as one text, the empty ones left out.
function joinComments(texts) {
  return texts.map((text) => text.trim()).filter((text) => text !== '').join(' ');
}

// A line of the parser's moves as { comment, moves }: comment is what
// stands before its first move; a comment before a later move belongs to
// the move before it, where it stands in the text too.
function lineFrom(pgnMoves, comments) {
  let comment = '';
  const moves = [];
  for (const pgnMove of pgnMoves) {
    const before = commentsIn(pgnMove.commentMove, comments);
    if (moves.length === 0) comment = before;
    else if (before) moves.at(-1).comment = joinComments([moves.at(-1).comment, before]);
    const nags = [...new Set((pgnMove.nag || []).map((nag) => nag.replace(/^\$/, '')))];
    moves.push({
      san: pgnMove.notation.notation === 'Z0' ? '--' : pgnMove.notation.notation,
      nags,
      comment: commentsIn(pgnMove.commentAfter, comments),
      variations: (pgnMove.variations || []).map((variation) => lineFrom(variation, comments)),
    });
  }
  return { comment, moves };
}

// Plays the main line, giving each move its uci text and chess.js's SAN;
// throws on the first move that is not legal, or that passes.
function playMainLine(startFen, moves) {
  const chess = new Chess(startFen);
  const startTurn = chess.turn();
  const startNumber = chess.moveNumber();
  moves.forEach((move, ply) => {
    const number = startNumber + Math.floor((ply + (startTurn === 'b' ? 1 : 0)) / 2);
    const named = `its move ${number}${chess.turn() === 'w' ? '.' : '...'} ${move.san}`;
    if (move.san === '--') throw new Error(`${named} is a null move (a pass), which the engine cannot review`);
    let played = null;
    try {
      played = chess.move(move.san, { strict: false });
    } catch {
      played = null;
    }
    if (!played) throw new Error(`${named} is not a legal move there`);
    move.uci = played.lan;
    move.san = played.san;
  });
}
