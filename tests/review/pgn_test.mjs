// PGN for the review under node: a file cut into games with every byte
// kept, a game read (or refused with its reason), and a reviewed game
// written with its evaluations, glyphs, comments and variations, its own
// kept, and read back by chess.js.
//
//   node --test tests/review/pgn_test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { Chess } from '../../web/node_modules/chess.js/dist/esm/chess.js';
import { readGame, splitGames } from '../../web/src/pgn_games.js';
import { lineSans, plainGame, writeGame } from '../../web/src/pgn_annotate.js';
import { reviewGame } from '../../web/review/review.js';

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
  });
});

describe('a game read', () => {
  test('tags, a start from a FEN with Black to move, glyphs, comments and variations', () => {
    const game = readGame('[Event "Notes"]\n[FEN "4k3/8/8/8/8/8/4P3/4K3 b - - 0 40"]\n[Result "*"]\n\n' +
      '{Start} 40... Kd7!? $5 {his idea} (40... Ke7 41. e4) 41. e4 *\n');
    assert.deepEqual(game.tags, [['Event', 'Notes'], ['FEN', '4k3/8/8/8/8/8/4P3/4K3 b - - 0 40'], ['Result', '*']]);
    assert.equal(game.startFen, '4k3/8/8/8/8/8/4P3/4K3 b - - 0 40');
    assert.equal(game.comment, 'Start');
    assert.equal(game.result, '*');
    assert.deepEqual(game.moves.map((move) => [move.san, move.uci, move.nags, move.comment]),
      [['Kd7!?', 'e8d7', ['5'], 'his idea'], ['e4', 'e2e4', [], '']]);
    assert.deepEqual(game.moves[0].variations.map((line) => line.moves.map((move) => move.san)), [['Ke7', 'e4']]);
  });

  test('refused with what is wrong', () => {
    const cases = [
      { text: '[Event "x"]\n[Result "*"]\n\n1. e4 e5 2. Ke3 *\n', says: /its move 2\. Ke3 is not legal/ },
      { text: '1. e4 e5 2. Ke2 Ke7 3. Kd3 Kd1 *\n', says: /its move 3\.\.\. Kd1 is not legal/ },
      { text: '[Event "x\n[Result "*"]\n\n1. d4 *\n', says: /a tag is broken at line 1/ },
      { text: '[Result "2-0"]\n\n1. e4 2-0\n', says: /Result tag "2-0" is not a result/ },
      { text: '[Result "1-0"]\n\n1. e4 0-1\n', says: /Result tag says 1-0 but its moves end with 0-1/ },
      { text: '[FEN "8/8/8/8/8/8/8/8 w - - 0 1"]\n\n*\n', says: /FEN tag is not a position/ },
      { text: '1. e4 {a\0b} e5 *\n', says: /NUL byte \(at line 1\)/ },
      { text: 'hello, world\n', says: /cannot be read as PGN: "," cannot stand at line 1, column 6/ },
      { text: '1. e4 {open', says: /a comment is not closed at line 1, column 7/ },
      { text: '1. e4 (e5', says: /a variation is not closed/ },
      { text: '1. e4 e5 2.', says: /the text ends too early/ },
    ];
    for (const { text, says } of cases) assert.throws(() => readGame(text), says, JSON.stringify(text));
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
