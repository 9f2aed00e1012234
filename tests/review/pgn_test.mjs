// PGN for the review under node: a file cut into games with every byte
// kept, a game read (or refused with its reason), by the page's Load PGN
// too, and a reviewed game
// written with its evaluations, glyphs, comments and variations, its own
// kept, and read back by chess.js.
//
//   node --test tests/review/pgn_test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { Chess } from '../../web/node_modules/chess.js/dist/esm/chess.js';
import { readGame, splitGames } from '../../web/review/pgn_read.js';
import { lineSans, plainGame, writeGame } from '../../web/review/pgn_write.js';
import { reviewGame } from '../../web/review/review.js';
import { Game } from '../../web/src/game.js';

const GAME_A = '[Event "A"]\n[Result "*"]\n\n1. e4 { [%eval 0.3]\n[%clk 0:01:00] } e5 *\n\n';
const GAME_B = '[Event "B"]\n[Result "1-0"]\n\n1. d4 1-0\n';

describe('a file cut into games', () => {
  test('at a tag after moves and at every [Event line, every byte kept', () => {
    const untagged = '[Site "x"]\n\n1. c4 *\n';
    const texts = [GAME_A, GAME_B, untagged, '[Event "tags only"]\n', GAME_A];
    const games = splitGames(texts.join(''));
    assert.deepEqual(games, texts);
    // Text before the first game belongs to it; white space alone is no game.
    assert.deepEqual(splitGames(`\n\n${GAME_B}`), [`\n\n${GAME_B}`]);
    assert.deepEqual(splitGames(''), []);
    assert.deepEqual(splitGames(' \n\n\t\n'), []);
    // A byte-order mark before the first tag leaves its tags together.
    const marked = `\xEF\xBB\xBF[Event "A"]\r\n[Site "x"]\r\n\r\n1. e4 *\r\n`;
    assert.deepEqual(splitGames(marked + GAME_B), [marked, GAME_B]);
  });
});

// A line of moves as compact text: SAN, glyphs as $n, {comments} and
// (variations), each variation led by its own {comment}.
function lineText(moves) {
  return moves.map((move) => [
    move.san,
    ...move.nags.map((nag) => `$${nag}`),
    ...(move.comment ? [`{${move.comment}}`] : []),
    ...move.variations.map((line) => `(${line.comment ? `{${line.comment}} ` : ''}${lineText(line.moves)})`),
  ].join(' ')).join(' ');
}

// Knights out and back, 300 moves, as chess.js writes them.
function longGame() {
  const chess = new Chess();
  const shuffle = ['Nf3', 'Nf6', 'Ng1', 'Ng8', 'Nc3', 'Nc6', 'Nb1', 'Nb8'];
  for (let ply = 0; ply < 600; ++ply) chess.move(shuffle[ply % shuffle.length]);
  return chess.pgn();
}

describe('a game read', () => {
  test('whatever PGN allows around the moves, each comment as written', () => {
    const cases = [
      {
        name: 'an export with analysis: two comments after a move, clock, eval and drawing commands',
        text: '[Event "Rated"]\n[Result "*"]\n\n1. e4 { [%eval 0.17] [%clk 0:03:00] } 1... e5 { [%eval 0.2] [%clk 0:02:58] } ' +
          '2. Qh5?! { [%eval -0.3] [%clk 0:02:55] } { Inaccuracy. Nf3 was best. } (2. Nf3 Nc6) ' +
          '2... Nc6 { [%csl Gf7][%cal Rh5f7,Gd8h4] } *\n',
        want: {
          comment: '',
          line: 'e4 {[%eval 0.17] [%clk 0:03:00]} e5 {[%eval 0.2] [%clk 0:02:58]} ' +
            'Qh5 $6 {[%eval -0.3] [%clk 0:02:55] Inaccuracy. Nf3 was best.} (Nf3 Nc6) Nc6 {[%csl Gf7][%cal Rh5f7,Gd8h4]}',
        },
      },
      {
        name: 'comments before the first move, between a number and its move, and empty ones',
        text: '{Before} {} 1. {A plan} e4 e5 2. {now} Nf3 {} 2... {} Nc6 *',
        want: { comment: 'Before A plan', line: 'e4 e5 {now} Nf3 Nc6' },
      },
      {
        name: 'line comments and escape lines',
        text: '% exported by a tool\n1. e4 ; the king\'s pawn {not a comment here}\n% 1. d4 {\n1... e5 *',
        want: { line: 'e4 {the king\'s pawn {not a comment here}} e5' },
      },
      {
        name: 'suffixes as their glyphs, and glyphs',
        text: '1. e4! e5? 2. Nf3!! Nc6?? 3. Bb5!? a6?! $1 4. Ba4 $14 $32 Nf6 $5 *',
        want: { line: 'e4 $1 e5 $2 Nf3 $3 Nc6 $4 Bb5 $5 a6 $6 $1 Ba4 $14 $32 Nf6 $5' },
      },
      {
        name: 'nested variations, a comment after one',
        text: '1. e4 (1. d4 d5 (1... Nf6 2. c4 (2. Nf3))) ({Or} 1. c4) {Best} 1... e5 (1... c5 $1) *',
        want: { line: 'e4 {Best} (d4 d5 (Nf6 c4 (Nf3))) ({Or} c4) e5 (c5 $1)' },
      },
      {
        name: 'CRLF line ends, a byte-order mark, Latin-1 bytes and escapes in tags',
        text: '\xEF\xBB\xBF[Event "Caf\xE9"]\r\n[White "D\xC3\xA9"]\r\n[Site "a \\"b\\" \\\\"]\r\n\r\n1. e4 {two\r\nlines} e5 1-0\r\n',
        want: { tags: [['Event', 'Caf\xE9'], ['White', 'D\xC3\xA9'], ['Site', 'a "b" \\']], result: '1-0', line: 'e4 {two\r\nlines} e5' },
      },
      {
        name: 'a start from a FEN with Black to move, castling written with zeros',
        text: '[FEN "r3k3/8/8/8/8/8/4P3/4K3 b q - 0 40"]\n[SetUp "1"]\n\n40... 0-0-0 41. e4 *',
        want: { startFen: 'r3k3/8/8/8/8/8/4P3/4K3 b q - 0 40', line: 'O-O-O e4', uci: 'e8c8 e2e4' },
      },
      { name: 'tags alone', text: '[Event "Adjourned"]\n', want: { tags: [['Event', 'Adjourned']], result: '*', line: '' } },
      { name: 'a 300-move game', text: longGame(), want: { plies: 600, result: '*' } },
    ];
    for (const { name, text, want } of cases) {
      const game = readGame(text);
      const seen = {
        tags: game.tags, startFen: game.startFen, comment: game.comment, result: game.result,
        line: lineText(game.moves), uci: game.moves.map((move) => move.uci).join(' '), plies: game.moves.length,
      };
      const wanted = Object.fromEntries(Object.keys(want).map((key) => [key, seen[key]]));
      assert.deepEqual(wanted, want, name);
    }
  });

  test('refused with what is wrong', () => {
    const cases = [
      { text: '[Event "x"]\n[Result "*"]\n\n1. e4 e5 2. Ke3 *\n', says: /its move 2\. Ke3 is not a legal move there/ },
      { text: '1. e4 e5 2. Ke2 Ke7 3. Kd3 Kd1 *\n', says: /its move 3\.\.\. Kd1 is not a legal move there/ },
      { text: '1. e4 -- 2. d4 *\n', says: /its move 1\.\.\. -- is a null move/ },
      { text: '[Event "x\n[Result "*"]\n\n1. d4 *\n', says: /a tag is broken at line 1, column 8: its value has no closing quote/ },
      { text: '[Event x]\n\n1. d4 *\n', says: /a tag is broken at line 1, column 8: \[Event x\]/ },
      { text: '[Result "2-0"]\n\n1. e4 2-0\n', says: /Result tag "2-0" is not a result/ },
      { text: '[Result "1-0"]\n\n1. e4 0-1\n', says: /Result tag says 1-0 but its moves end with 0-1/ },
      { text: '[FEN "8/8/8/8/8/8/8/8 w - - 0 1"]\n\n*\n', says: /FEN tag is not a position/ },
      { text: '1. e4 {a\0b} e5 *\n', says: /NUL byte \(at line 1, column 9\)/ },
      { text: 'hello, world\n', says: /cannot be read as PGN: "hello," cannot stand at line 1, column 1/ },
      { text: '1. e4 e5\n2. Nf3 Nc6 3. Bb5 a6 4. Bxc6 dxc6 5. O-O f6 6. d4 Bg4!x 7. dxe5 *', says: /"Bg4!x" cannot stand at line 2, column 51/ },
      { text: '1. e4 {a} {open', says: /a comment is not closed \(it opens at line 1, column 11\)/ },
      { text: '1. e4 (e5 (d5)', says: /a variation is not closed \(it opens at line 1, column 7\)/ },
      { text: '1. e4 e5) *', says: /a variation closes at line 1, column 9 that was never opened/ },
      { text: '1. e4 e5 2.', says: /the text ends too early/ },
    ];
    for (const { text, says } of cases) assert.throws(() => readGame(text), says, JSON.stringify(text));
  });
});

describe('the page\'s Load PGN', () => {
  test('reads what the tool reads: an analysed export loads, its moves the same', () => {
    const text = readFileSync(new URL('lichess.pgn', import.meta.url), 'latin1');
    assert.deepEqual(Game.fromPgn(text).moves.map((move) => move.uci), readGame(text).moves.map((move) => move.uci));
    assert.throws(() => Game.fromPgn(`${text}${text}`), /it holds 2 games, and one loads at a time/);
  });
});

describe('a reviewed game written', () => {
  // 1. e4 f6 2. Qh5+ g6, with the engine's results, and notes of its own.
  const text = '[Event "Fixture"]\n[White "A"]\n[Black "B"]\n[Result "*"]\n\n' +
    '{Before} 1. e4 {[%eval 0.1] book} 1... f6 (1... e5 2. Nf3) 2. Qh5+ g6 *\n';
  const positions = [
    { score: { cp: 20 }, pv: ['e2e4', 'e7e5'] },
    { score: { cp: -25 }, pv: ['e7e5', 'g1f3'] },
    { score: { cp: 150 }, pv: ['g1f3', 'e7e5', 'f1c4'] },
    { score: { cp: 100 }, pv: ['g7g6', 'h5e5'] },
    { score: { mate: -2 }, pv: ['e1d1', 'd8e8'] }, // a made-up mate, to show its form
  ];
  const info = { engine: 'Morvane test', version: 'morvane 1.0.0', depth: 7 };
  const reviewOf = (game) => reviewGame({ startTurn: 'w', moves: game.moves.map((move) => move.uci) }, positions);

  test('evaluations, glyphs, the better line, the game\'s own notes kept, and the review\'s tags', () => {
    const game = readGame(text);
    assert.equal(writeGame(game, reviewOf(game), info), [
      '[Event "Fixture"]',
      '[White "A"]',
      '[Black "B"]',
      '[Result "*"]',
      '[WhiteAccuracy "46.3"]',
      '[WhiteACPL "125"]',
      '[BlackAccuracy "81.8"]',
      '[BlackACPL "63"]',
      '[ReviewEngine "Morvane test"]',
      '[ReviewVersion "morvane 1.0.0"]',
      '[ReviewDepth "7"]',
      '',
      '{ Before } 1. e4 { [%eval 0.25] book } 1... f6 $2',
      '{ [%eval 1.50] Mistake. e5 was best. } (1... e5 2. Nf3) 2. Qh5+ $4',
      '{ [%eval -1.00] Blunder. Nf3 was best. } (2. Nf3 e5 3. Bc4) 2... g6',
      '{ [%eval #-1] } *',
      '',
      '',
    ].join('\n'));
  });

  test('read back by chess.js with the same moves, and the same text when reviewed again', () => {
    const game = readGame(text);
    const written = writeGame(game, reviewOf(game), info);
    const chess = new Chess();
    chess.loadPgn(written);
    assert.deepEqual(chess.history(), ['e4', 'f6', 'Qh5+', 'g6']);
    const again = readGame(written);
    assert.equal(writeGame(again, reviewOf(again), info), written);
  });

  test('a move judged by the review takes its glyph and verdict alone; the player\'s other marks stay', () => {
    // The same moves with an analysis of their own: e4 (not judged by the
    // review) keeps its !?; f6 (a mistake) and Qh5+ (a blunder) give up
    // the ?? and ! they had, f6 its other verdict too; g6 (not judged)
    // keeps its ?! and the verdict that goes with it. Old evaluations give
    // way to the review's; clocks, squares, $18 and the line stay.
    const annotated = '[Event "Fixture"]\n[Result "*"]\n\n' +
      '1. e4!? { [%eval 0.1] [%clk 0:03:00] } 1... f6?? { [%eval 0.9] } { Blunder. d5 was best. } $18 (1... e5 2. Nf3) ' +
      '2. Qh5+! { [%csl Gh5] } 2... g6?! { [%eval 2.0] Mistake. Nf6 was best. } *\n';
    const game = readGame(annotated);
    const written = writeGame(game, reviewOf(game), info);
    assert.equal(written.slice(written.indexOf('\n\n') + 2), [
      '1. e4 $5 { [%eval 0.25] [%clk 0:03:00] } 1... f6 $2 $18',
      '{ [%eval 1.50] Mistake. e5 was best. } (1... e5 2. Nf3) 2. Qh5+ $4',
      '{ [%eval -1.00] Blunder. Nf3 was best. [%csl Gh5] } (2. Nf3 e5 3. Bc4)',
      '2... g6 $6 { [%eval #-1] Mistake. Nf6 was best. } *',
      '',
      '',
    ].join('\n'));
    const again = readGame(written);
    assert.equal(writeGame(again, reviewOf(again), info), written);
  });

  test('a game as it is, without a review', () => {
    const game = readGame('[Event "x"]\n[Result "1-0"]\n\n1. e4 $1 e5 {c} 2. Qh5 1-0\n');
    assert.equal(writeGame(game), '[Event "x"]\n[Result "1-0"]\n\n1. e4 $1 e5 { c } 2. Qh5 1-0\n\n');
  });

  test('a game as the page holds it, from a FEN with Black to move', () => {
    const game = plainGame({ startFen: '4k3/8/8/8/8/8/4P3/4K3 b - - 0 40', sans: ['Kd7', 'e4'] });
    const review = reviewGame({ startTurn: 'b', moves: ['e8d7', 'e2e4'] }, [
      { score: { cp: -80 }, pv: ['e8d8'] },
      { score: { cp: 300 }, pv: ['e2e4'] },
      { score: { cp: -310 }, pv: ['d7e6'] },
    ]);
    const written = writeGame(game, review, { engine: 'E', version: 'V', depth: 1 });
    assert.match(written, /\n\n40\.\.\. Kd7 \$4 \{ \[%eval 3\.00\] Blunder\. Kd8 was best\. \} \(40\.\.\. Kd8\) 41\. e4\s\{ \[%eval 3\.10\] \} \*\n/);
  });

  test('long lines wrapped at 80 columns, a move number kept with its move', () => {
    const moves = 'Nf3 Nf6 Ng1 Ng8 '.repeat(10).trim().split(' ');
    const chess = new Chess();
    moves.forEach((move) => chess.move(move));
    const game = readGame(chess.pgn());
    const written = writeGame(game);
    assert.ok(written.split('\n').every((line) => line.length <= 80));
    assert.ok(written.split('\n').every((line) => !/\d\.$/.test(line)));
    assert.deepEqual(lineSans(chess.fen(), ['g1f3', 'e7e5', 'f3e5', 'x']), ['Nf3', 'e5', 'Nxe5']);
  });
});
