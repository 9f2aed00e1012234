// A reviewed game written as PGN, in the form the big chess sites read and
// write: the score after every move as "[%eval ...]" in a comment (pawns,
// White's view), $6 / $2 / $4 after an inaccuracy, a mistake or a blunder
// with a comment naming it and the better move, the engine's line after
// the better move as a variation, and tags with each player's accuracy and
// what reviewed the game. The game's own comments, annotations and
// variations are kept, except on a move the review judges: its judgement
// glyph and verdict replace the move's own, so that no move has two.
//
// chess.js writes PGN without annotation glyphs or variations, so the
// movetext is put together here; every SAN comes from chess.js.
//
// The game is a plain record (the command-line tool reads it from PGN, the
// page builds it from its moves):
//   { tags: [[name, value], ...], startFen, comment, result,
//     moves: [{ san, nags: ['1', ...], comment, variations }] }
// where a variation is { comment, moves } with moves of the same form
// (comment is the text before its first move), and result one of 1-0, 0-1,
// 1/2-1/2, *.
import { Chess } from 'chess.js';
import { evalText } from './review.js';

const LINE_WIDTH = 80;
const LABELS = { inaccuracy: 'Inaccuracy', mistake: 'Mistake', blunder: 'Blunder' };
// An evaluation already in a comment (the big sites' analysis, an earlier
// review), taken out before the review's goes in; and a verdict in the
// form the review writes (and the big sites' verdicts on a lost mate),
// taken out where the review gives its own, so that a move carries one
// verdict and a reviewed game reviewed again reads the same.
const OLD_EVAL = /\[%eval\s[^\]]*\]/g;
const OLD_LABEL = /(Inaccuracy|Mistake|Blunder|Checkmate is now unavoidable|Lost forced checkmate sequence)\. \S+ was best\./g;
// The glyphs that judge a move: good, poor, very good, very poor,
// speculative, questionable (!, ?, !!, ??, !?, ?!).
const JUDGEMENT_NAGS = new Set(['1', '2', '3', '4', '5', '6']);

// The moves of a line (e2e4 ...) from a FEN in SAN, up to the first move
// that is not legal there.
export function lineSans(fen, line) {
  const chess = new Chess(fen);
  const sans = [];
  for (const text of line) {
    let move = null;
    try {
      move = chess.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] });
    } catch {
      move = null;
    }
    if (!move) break;
    sans.push(move.san);
  }
  return sans;
}

// A game as the page holds it, a start and its moves in SAN, as the record
// writeGame takes.
export function plainGame({ tags = [], startFen, sans, result = '*' }) {
  return { tags, startFen, comment: '', result, moves: sans.map((san) => ({ san, nags: [], comment: '', variations: [] })) };
}

// The tags a review adds: each player's accuracy and average centipawn
// loss, and the engine, its version and the depths that judged the game
// (ReviewLookDepth: how deep a close verdict was searched again, when
// deeper than every position's search).
//   info: { engine, version, depth, lookDepth }
export function reviewTags(review, info) {
  const tags = [];
  for (const [colour, side] of [['w', 'White'], ['b', 'Black']]) {
    const player = review.players[colour];
    if (player.accuracy === null) continue;
    tags.push([`${side}Accuracy`, player.accuracy.toFixed(1)], [`${side}ACPL`, String(Math.round(player.acpl))]);
  }
  tags.push(['ReviewEngine', info.engine], ['ReviewVersion', info.version], ['ReviewDepth', String(info.depth)]);
  if (info.lookDepth > info.depth) tags.push(['ReviewLookDepth', String(info.lookDepth)]);
  return tags;
}

// The game's tags with others set: a tag already there keeps its place
// and takes the new value, a new one goes at the end.
function mergeTags(tags, extra) {
  const merged = tags.map(([name, value]) => [name, value]);
  for (const [name, value] of extra) {
    const found = merged.find(([known]) => known === name);
    if (found) found[1] = value;
    else merged.push([name, value]);
  }
  return merged;
}

// The game as PGN text with its review (review and info null: the game as
// it is), ending with a blank line.
export function writeGame(game, review = null, info = null) {
  const tags = review ? mergeTags(game.tags, reviewTags(review, info)) : game.tags;
  const moves = review ? annotatedMoves(game, review) : game.moves;
  const [, turn, , , , fullmove] = game.startFen.split(' ');
  const tokens = [];
  if (game.comment) tokens.push(commentToken(game.comment));
  lineTokens(tokens, moves, { turn, number: Number(fullmove) || 1 });
  tokens.push(game.result);
  const tagText = tags.map(([name, value]) => `[${name} "${tagValue(value)}"]\n`).join('');
  return `${tagText}${tagText ? '\n' : ''}${wrap(tokens)}\n\n`;
}

// A tag's value with its backslashes and quotes escaped, as PGN has them.
function tagValue(value) {
  return String(value).replace(/[\\"]/g, (char) => `\\${char}`);
}

// The main line with the review's comments, glyphs and variations merged
// into the game's own. Every move takes the review's evaluation in place of
// one it had. A move the review judges takes its glyph and its verdict in
// place of the judgement glyphs ($1-$6, the suffixes read as these) and
// the verdict it had, so that no move carries two judgements; a move it
// does not judge keeps its own. Everything else stays.
function annotatedMoves(game, review) {
  const chess = new Chess(game.startFen);
  return game.moves.map((move, i) => {
    const judged = review.moves[i];
    const fenBefore = chess.fen();
    chess.move(move.san, { strict: false });
    const notes = [`[%eval ${evalText(judged.positionScore, chess.turn())}]`];
    let nags = move.nags.slice();
    let own = (move.comment || '').replace(OLD_EVAL, '');
    const variations = move.variations.slice();
    if (judged.judgement) {
      const bestSans = lineSans(fenBefore, judged.bestLine);
      notes.push(`${LABELS[judged.judgement]}. ${bestSans[0]} was best.`);
      nags = [String(judged.nag), ...nags.filter((nag) => !JUDGEMENT_NAGS.has(nag))];
      own = own.replace(OLD_LABEL, '');
      const bestMoves = bestSans.map((san) => ({ san, nags: [], comment: '', variations: [] }));
      const same = variations.some((line) => line.moves.map((m) => m.san).join(' ') === bestSans.join(' '));
      if (!same) variations.unshift({ comment: '', moves: bestMoves });
    }
    own = own.trim().replace(/\s+/g, ' ');
    if (own) notes.push(own);
    return { ...move, nags, comment: notes.join(' '), variations };
  });
}

// The tokens of a line of moves: numbers, SAN, glyphs, comments and
// variations. A Black move takes its number ("12...") at the start of a
// line and after a comment or a variation.
function lineTokens(tokens, moves, start) {
  let { turn, number } = start;
  let needNumber = true;
  for (const move of moves) {
    // The number and the glyphs stay on the line of their move.
    const san = [move.san, ...move.nags.map((nag) => `$${nag}`)].join(' ');
    if (turn === 'w') tokens.push(`${number}. ${san}`);
    else if (needNumber) tokens.push(`${number}... ${san}`);
    else tokens.push(san);
    needNumber = false;
    if (move.comment) {
      tokens.push(commentToken(move.comment));
      needNumber = true;
    }
    for (const variation of move.variations) {
      const inner = [];
      if (variation.comment) inner.push(commentToken(variation.comment));
      lineTokens(inner, variation.moves, { turn, number });
      if (inner.length === 0) continue;
      inner[0] = `(${inner[0]}`;
      inner[inner.length - 1] += ')';
      tokens.push(...inner);
      needNumber = true;
    }
    if (turn === 'b') number += 1;
    turn = turn === 'w' ? 'b' : 'w';
  }
}

// A comment cannot hold its closing brace.
function commentToken(text) {
  return `{ ${String(text).replace(/}/g, ')').trim()} }`;
}

// Tokens into lines of at most LINE_WIDTH characters; a longer comment
// stays whole on its line.
function wrap(tokens) {
  const lines = [];
  let line = '';
  for (const token of tokens) {
    if (line && line.length + 1 + token.length > LINE_WIDTH) {
      lines.push(line);
      line = token;
    } else {
      line = line ? `${line} ${token}` : token;
    }
  }
  if (line) lines.push(line);
  return lines.join('\n');
}
