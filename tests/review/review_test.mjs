// The review modules under node: each formula against cases worked out by
// hand, the mate rules, a three-move game whose whole review is worked out
// by hand, and the runner that both the page and morvane-review drive the
// engine with, against a scripted engine.
//
//   node --test tests/review/review_test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import {
  evalText, gameAccuracy, judgeMove, judgedMoves, moveAccuracy, moverScore, reviewGame, volatilityWeights, winPercent,
  winningChances,
} from '../../web/review/review.js';
import { ReviewRunner, clock, goCommand, lastScored, positionCommand } from '../../web/review/runner.js';

const near = (actual, expected, what) => assert.ok(Math.abs(actual - expected) < 1e-3, `${what}: ${actual} is not ${expected}`);

describe('the formulas', () => {
  test('winning chances and win percent, the score clamped to 10 pawns and a mate counted as that', () => {
    const cases = [
      { score: { cp: 0 }, chances: 0, percent: 50 },
      { score: { cp: 100 }, chances: 0.182052, percent: 59.1026 },
      { score: { cp: -300 }, chances: -0.502251, percent: 24.8874 },
      { score: { cp: 1000 }, chances: 0.950895, percent: 97.5447 },
      { score: { cp: 5000 }, chances: 0.950895, percent: 97.5447 },
      { score: { mate: 3 }, chances: 0.950895, percent: 97.5447 },
      { score: { mate: -2 }, chances: -0.950895, percent: 2.4553 },
    ];
    for (const { score, chances, percent } of cases) {
      near(winningChances(score), chances, JSON.stringify(score));
      near(winPercent(score), percent, JSON.stringify(score));
    }
  });

  test('a move\'s accuracy: 100 without a fall, then down the curve, never below 0', () => {
    assert.equal(moveAccuracy(40, 40), 100);
    assert.equal(moveAccuracy(40, 55), 100);
    near(moveAccuracy(60, 40), 41.0204, '60 to 40');
    near(moveAccuracy(90, 10), 1.0012, '90 to 10');
    assert.equal(moveAccuracy(100, 0), 0);
  });

  test('a player\'s accuracy mixes the weighted and the harmonic mean', () => {
    // weighted (100 + 3 * 50) / 4 = 62.5, harmonic 2 / (1/100 + 1/50) = 66.667
    near(gameAccuracy([100, 50], [1, 3]), 64.5833, 'two moves');
    near(gameAccuracy([80], [7]), 80, 'one move');
    assert.equal(gameAccuracy([], []), null);
    // A move of accuracy 0 counts as 1 in the harmonic mean instead of
    // making it 0: (50 + 2 / (1/100 + 1)) / 2.
    near(gameAccuracy([100, 0], [1, 1]), (50 + 2 / 1.01) / 2, 'a zero');
  });

  test('the weights: the spread of White\'s win percent in a window that grows with the game, clamped to 0.5..12', () => {
    // Three moves: windows of two positions.
    const weights = volatilityWeights([50, 60, 40, 45]);
    assert.deepEqual(weights.map((weight) => Number(weight.toFixed(4))), [5, 10, 2.5]);
    // A flat game: every weight is the floor; one weight per move.
    assert.deepEqual(volatilityWeights(new Array(31).fill(50)), new Array(30).fill(0.5));
    // 30 moves: windows of three positions, the first move sharing the
    // first window; a wild swing is clamped to 12.
    const wild = Array.from({ length: 31 }, (_, i) => (i % 2 ? 100 : 0));
    const clamped = volatilityWeights(wild);
    assert.equal(clamped.length, 30);
    assert.ok(clamped.every((weight) => weight === 12));
    // 100 moves: windows of eight; the first six moves share the first.
    const rising = Array.from({ length: 101 }, (_, i) => i * 0.1);
    const long = volatilityWeights(rising);
    assert.equal(long.length, 100);
    for (let i = 0; i < 7; ++i) assert.equal(long[i], long[0]);
    assert.equal(volatilityWeights([50]).length, 0);
  });
});

describe('the judgement of a move', () => {
  test('by the drop in the mover\'s winning chances', () => {
    const cases = [
      { before: { cp: 0 }, after: { cp: -50 }, judgement: null },          // drop 0.092
      { before: { cp: 0 }, after: { cp: -60 }, judgement: 'inaccuracy' },  // 0.110
      { before: { cp: 0 }, after: { cp: -100 }, judgement: 'inaccuracy' }, // 0.182
      { before: { cp: 0 }, after: { cp: -150 }, judgement: 'mistake' },    // 0.269
      { before: { cp: 0 }, after: { cp: -200 }, judgement: 'blunder' },    // 0.352
      { before: { cp: 900 }, after: { cp: 700 }, judgement: null },        // 0.073: far ahead, two pawns matter less
      { before: { cp: 2000 }, after: { cp: 1000 }, judgement: null },      // both clamped
      { before: { cp: -100 }, after: { cp: 200 }, judgement: null },       // a gain
    ];
    for (const { before, after, judgement } of cases) assert.equal(judgeMove(before, after), judgement, JSON.stringify({ before, after }));
  });

  test('a mate the opponent gets, and a mate the mover lets go', () => {
    const cases = [
      // The opponent's new mate: how lost was the mover already?
      { before: { cp: -1200 }, after: { mate: -4 }, judgement: 'inaccuracy' },
      { before: { cp: -800 }, after: { mate: -4 }, judgement: 'mistake' },
      { before: { cp: -700 }, after: { mate: -4 }, judgement: 'blunder' },
      { before: { cp: 50 }, after: { mate: -2 }, judgement: 'blunder' },
      // The mover's mate let go: how much is left?
      { before: { mate: 3 }, after: { cp: 1200 }, judgement: 'inaccuracy' },
      { before: { mate: 3 }, after: { cp: 800 }, judgement: 'mistake' },
      { before: { mate: 3 }, after: { cp: 700 }, judgement: 'blunder' },
      { before: { mate: 5 }, after: { mate: -6 }, judgement: 'blunder' },
      // No judgement: a mate kept or found, a lost position staying lost.
      { before: { mate: 5 }, after: { mate: 7 }, judgement: null },
      { before: { cp: 300 }, after: { mate: 3 }, judgement: null },
      { before: { mate: -4 }, after: { mate: -2 }, judgement: null },
    ];
    for (const { before, after, judgement } of cases) assert.equal(judgeMove(before, after), judgement, JSON.stringify({ before, after }));
  });

  test('the score after a move, seen by its mover and counted from the position before it', () => {
    assert.deepEqual(moverScore({ cp: 30 }), { cp: -30 });
    assert.deepEqual(moverScore({ mate: 0 }), { mate: 1 });   // it mated
    assert.deepEqual(moverScore({ mate: -2 }), { mate: 3 });  // the opponent is mated in two plies
    assert.deepEqual(moverScore({ mate: 3 }), { mate: -4 });  // the opponent mates in three plies
  });

  test('the score as [%eval] text: pawns or moves to mate, White\'s view', () => {
    const cases = [
      { score: { cp: 35 }, turn: 'w', text: '0.35' },
      { score: { cp: 35 }, turn: 'b', text: '-0.35' },
      { score: { cp: -120 }, turn: 'b', text: '1.20' },
      { score: { cp: 0 }, turn: 'b', text: '0.00' },
      { score: { mate: 3 }, turn: 'w', text: '#2' },
      { score: { mate: 1 }, turn: 'b', text: '#-1' },
      { score: { mate: -2 }, turn: 'w', text: '#-1' },
      { score: { mate: 0 }, turn: 'b', text: '#0' },
      { score: { mate: 0 }, turn: 'w', text: '#-0' },
    ];
    for (const { score, turn, text } of cases) assert.equal(evalText(score, turn), text, JSON.stringify({ score, turn }));
  });
});

describe('a whole game', () => {
  // 1. e4 f6 2. Qh5+: the engine's results, from the side to move's view.
  const game = { startTurn: 'w', moves: ['e2e4', 'f7f6', 'd1h5'] };
  const positions = [
    { score: { cp: 20 }, pv: ['e2e4', 'e7e5'] },
    { score: { cp: -25 }, pv: ['e7e5', 'g1f3'] },
    { score: { cp: 150 }, pv: ['g1f3', 'e7e5'] },
    { score: { cp: 100 }, pv: ['g7g6', 'h5e5'] },
  ];

  test('worked out by hand', () => {
    const review = reviewGame(game, positions);
    // White's win percents 51.8402, 52.2997, 63.4672, 40.8974.
    const [e4, f6, qh5] = review.moves;
    assert.deepEqual([e4.colour, f6.colour, qh5.colour], ['w', 'b', 'w']);
    assert.deepEqual([e4.before, e4.after, f6.before, f6.after, qh5.before, qh5.after],
      [{ cp: 20 }, { cp: 25 }, { cp: -25 }, { cp: -150 }, { cp: 150 }, { cp: -100 }]);
    // e4 is the engine's move and gains: never judged, accuracy 100.
    assert.equal(e4.judgement, null);
    assert.equal(e4.accuracy, 100);
    assert.equal(e4.cpLoss, 0);
    // f6 gives 0.2234 of Black's chances: a mistake; e5 was best.
    assert.deepEqual([f6.judgement, f6.nag, f6.sign, f6.bestMove], ['mistake', 2, '?', 'e7e5']);
    near(f6.accuracy, 61.2743, 'f6');
    assert.equal(f6.cpLoss, 125);
    // Qh5+ gives 0.4514: a blunder; Nf3 was best, and after Qh5+ the
    // engine goes on with g6 Qe5.
    assert.deepEqual([qh5.judgement, qh5.nag, qh5.sign, qh5.bestMove], ['blunder', 4, '??', 'g1f3']);
    assert.deepEqual(qh5.bestLine, ['g1f3', 'e7e5']);
    assert.deepEqual(qh5.playedLine, ['d1h5', 'g7g6', 'h5e5']);
    assert.deepEqual(qh5.positionScore, { cp: 100 });
    near(qh5.accuracy, 36.4488, 'Qh5');
    // Weights 0.5 (floor), 5.5838, 11.2849; White: weighted mean of 100 and
    // 36.4488 and their harmonic mean, halved.
    const { w, b } = review.players;
    near(w.accuracy, 46.285, 'White');
    near(b.accuracy, 61.2743, 'Black');
    assert.deepEqual([w.acpl, w.moves, w.inaccuracy, w.mistake, w.blunder], [125, 2, 0, 0, 1]);
    assert.deepEqual([b.acpl, b.moves, b.inaccuracy, b.mistake, b.blunder], [125, 1, 0, 1, 0]);
    assert.deepEqual(judgedMoves(review).map((move) => move.move), ['f7f6', 'd1h5']);
    assert.deepEqual(judgedMoves(review, 'b').map((move) => move.move), ['f7f6']);
  });

  test('from Black\'s move, to a mate on the board, and a position count that does not fit', () => {
    // 1... Qh4#: Black mates; the position after it is White mated (mate 0).
    const mate = reviewGame({ startTurn: 'b', moves: ['d8h4'] }, [
      { score: { mate: 1 }, pv: ['d8h4'] },
      { score: { mate: 0 }, pv: [] },
    ]);
    assert.equal(mate.moves[0].colour, 'b');
    assert.deepEqual(mate.moves[0].after, { mate: 1 });
    assert.equal(mate.moves[0].judgement, null);
    assert.equal(mate.players.b.accuracy, 100);
    assert.equal(mate.players.w.accuracy, null);
    assert.throws(() => reviewGame(game, positions.slice(1)), /4 positions for 3 moves/);
  });
});

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';

// The engine a host hands the runner, scripted: each analyse answers on the
// next turn of the event loop with script(i) for the i-th search ({ score,
// pv }, or null as a host's engine gives when it went away). Every call
// lands in `calls`.
class ScriptedEngine {
  calls = [];
  #script;
  #searches = 0;

  constructor(script) {
    this.#script = script;
  }

  async newGame(hashMegabytes) {
    this.calls.push(['newGame', hashMegabytes]);
  }

  analyse(position, limit) {
    this.calls.push(['analyse', position, limit]);
    const result = this.#script(this.#searches++, position, limit);
    return new Promise((resolve) => setTimeout(() => resolve(result), 1));
  }

  cancel() {
    this.calls.push(['cancel']);
  }
}

const scored = (cp) => ({ score: { cp }, pv: ['h2h3', 'h7h6'] });

describe('the review runner', () => {
  test('every game starts from an empty table of its size, then every position in game order to the depth', async () => {
    const moves = ['e2e4', 'e7e5', 'g1f3'];
    const cases = [
      { settings: { depth: 7 }, newGames: [0], hash: 16 },
      { settings: { depth: 7, hashMegabytes: 4, freshTable: true }, newGames: [0, 2, 4, 6], hash: 4 },
    ];
    for (const { settings, newGames, hash } of cases) {
      const engine = new ScriptedEngine((i) => scored(10 * i));
      const progress = [];
      const positions = await new ReviewRunner(engine, { startFen: START, moves }, settings, (step) => progress.push(step)).run();
      const what = JSON.stringify(settings);
      assert.deepEqual(engine.calls.flatMap(([kind], i) => (kind === 'newGame' ? [i] : [])), newGames, what);
      assert.ok(engine.calls.every(([kind, size]) => kind !== 'newGame' || size === hash), what);
      const searches = engine.calls.filter(([kind]) => kind === 'analyse');
      assert.deepEqual(searches.map(([, position]) => position.moves), [[], ['e2e4'], ['e2e4', 'e7e5'], moves], what);
      assert.ok(searches.every(([, position, limit]) => position.fen === START && limit.depth === 7 && !limit.searchMoves), what);
      assert.deepEqual(positions.map(({ score, pv }) => ({ score, pv })), [0, 10, 20, 30].map(scored), what);
      // Without a look deeper than the first, every move is judged on the
      // first look: the position before to the depth, the one after too
      // (these reports name no shallower iteration).
      assert.deepEqual(positions.slice(0, 3).map(({ look }) => look.reply.score.cp), [10, 20, 30], what);
      assert.deepEqual(progress.map((step) => [step.done, step.total]), [[1, 4], [2, 4], [3, 4], [4, 4]], what);
      assert.equal(progress[3].secondsLeft, 0, what);
    }
  });

  test('a close verdict is searched again one ply deeper at a time until two successive depths agree', async () => {
    // 1. e4 e5 2. Nf3, where the engine plays every move itself but 1... e5.
    // Scores of the position after each ply, by depth, from the side to
    // move's view: after 1. e4 level; after 1... e5 White stands 150 better
    // at depth 3, which makes 1... e5 a mistake, but only 40 and 30 better
    // deeper down.
    const moves = ['e2e4', 'e7e5', 'g1f3'];
    const scores = [{}, { 3: 0, 4: 0, 5: 0, 6: 0 }, { 3: 150, 4: 40, 5: 30 }, {}];
    const best = ['e2e4', 'c7c5', 'g1f3', 'b8c6'];
    const report = (ply, depth) => ({ score: { cp: scores[ply][depth] ?? 0 }, pv: [best[ply]] });
    const script = (i, position, limit) => ({ ...report(position.moves.length, limit.depth),
      shallower: report(position.moves.length, limit.depth - 1) });
    const run = async (lookDepth) => {
      const engine = new ScriptedEngine(script);
      const positions = await new ReviewRunner(engine, { startFen: START, moves }, { depth: 4, lookDepth }).run();
      const searches = engine.calls.filter(([kind]) => kind === 'analyse').map(([, position, limit]) => [position.moves.length, limit.depth]);
      return { searches, review: reviewGame({ startTurn: 'w', moves }, positions) };
    };
    const shallow = await run(4);
    assert.deepEqual(shallow.searches, [[0, 4], [1, 4], [2, 4], [3, 4]]);
    assert.deepEqual(shallow.review.moves.map((move) => move.judgement), [null, 'mistake', null]);
    // Depth 5 says nothing is wrong where depth 4 said a mistake; depth 6
    // agrees with depth 5, so the look stops there, short of depth 7.
    const deep = await run(7);
    assert.deepEqual(deep.searches, [[0, 4], [1, 4], [2, 4], [3, 4], [1, 5], [2, 4], [1, 6], [2, 5]]);
    assert.deepEqual(deep.review.moves.map((move) => move.judgement), [null, null, null]);
    assert.deepEqual(deep.review.moves[1].after, { cp: -30 });
  });

  test('a position without a legal move is scored without asking the engine, which may not report one', async () => {
    const cases = [
      { moves: ['f2f3', 'e7e5', 'g2g4', 'd8h4'], fen: START, last: { mate: 0 } }, // mated
      { moves: ['c6b6'], fen: 'k7/8/2Q5/8/8/8/8/7K w - - 0 1', last: { cp: 0 } }, // stalemate
    ];
    for (const { moves, fen, last } of cases) {
      const engine = new ScriptedEngine(() => scored(0));
      const positions = await new ReviewRunner(engine, { startFen: fen, moves }, { depth: 3 }).run();
      assert.equal(engine.calls.filter(([kind]) => kind === 'analyse').length, moves.length, fen);
      assert.deepEqual(positions[moves.length], { score: last, pv: [], shallower: null }, fen);
    }
  });

  test('cancel stops the running search and the run ends with nothing', async () => {
    let run;
    const engine = new ScriptedEngine((i) => {
      if (i === 1) run.cancel();
      return i === 1 ? null : scored(5);
    });
    run = new ReviewRunner(engine, { startFen: START, moves: ['e2e4', 'e7e5'] }, { depth: 5 });
    assert.equal(await run.run(), null);
    assert.deepEqual(engine.calls.map(([kind]) => kind), ['newGame', 'analyse', 'analyse', 'cancel']);
  });

  test('an engine that stops answering fails the run instead of leaving a hole', async () => {
    const engine = new ScriptedEngine((i) => (i === 1 ? null : scored(0)));
    await assert.rejects(new ReviewRunner(engine, { startFen: START, moves: ['e2e4', 'e7e5'] }, { depth: 5 }).run(), /stopped answering/);
  });

  test('the UCI lines, the result of a search and the clock', () => {
    assert.equal(positionCommand({ fen: START, moves: [] }), `position fen ${START}`);
    assert.equal(positionCommand({ fen: START, moves: ['e2e4', 'e7e5'] }), `position fen ${START} moves e2e4 e7e5`);
    assert.equal(goCommand({ depth: 9 }), 'go depth 9');
    assert.equal(goCommand({ depth: 9, searchMoves: [] }), 'go depth 9');
    assert.equal(goCommand({ depth: 9, searchMoves: ['e2e4', 'd2d4'] }), 'go depth 9 searchmoves e2e4 d2d4');
    // The last scored info: not a later one without a score, not a currmove.
    const records = [
      { kind: 'info', depth: 1, score: { cp: 3 }, pv: ['a2a3'] }, { kind: 'info', depth: 2, score: { mate: 2 }, pv: ['h2h3', 'h7h6'] },
      { kind: 'currmove', move: 'b2b3' }, { kind: 'info', pv: [] }, { kind: 'bestmove', move: 'h2h3' },
    ];
    assert.deepEqual(lastScored(records), { score: { mate: 2 }, pv: ['h2h3', 'h7h6'], shallower: { score: { cp: 3 }, pv: ['a2a3'] } });
    assert.equal(lastScored(records.slice(2)), null);
    // A position without a legal move: the engine's one report, no line.
    assert.deepEqual(lastScored([{ kind: 'info', depth: 0, score: { mate: 0 }, pv: [] }]), { score: { mate: 0 }, pv: [], shallower: null });
    assert.deepEqual([0, 59.4, 59.6, 61, 3600, -2].map(clock), ['0:00', '0:59', '1:00', '1:01', '60:00', '0:00']);
  });
});
