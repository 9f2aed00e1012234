// The game review's page modules under node: the run through a game's
// positions against a stand-in engine client, the practice's verdict on a
// tried move, "why it is worse" from two evaluation traces, and the review
// kept in storage.
//
//   node --test tests/web/review_page_modules_test.mjs
import { test, describe, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { ReviewRun } from '../../web/src/review_run.js';
import { practiceVerdict, PracticeSession } from '../../web/src/practice.js';
import { lineEndFen, termDifferences, reasonText } from '../../web/src/why_worse.js';
import { saveReview, loadReview } from '../../web/src/storage.js';
import { reviewGame } from '../../web/src/review.js';

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';

// An engine client as the page's: one search at a time, info records to
// onInfo, the promise resolving with bestmove. Each search answers on the
// next turn of the event loop from a script of results, one per call.
class ScriptedEngine {
  searches = [];
  cancels = 0;
  #script;

  constructor(script) {
    this.#script = script;
  }

  search(position, limit, onInfo) {
    this.searches.push({ position, limit });
    const result = this.#script(this.searches.length - 1);
    return new Promise((resolve) => {
      setTimeout(() => {
        for (const record of result.infos) onInfo(record);
        resolve({ bestmove: result.pv ? result.pv[0] : null, stopped: false, superseded: Boolean(result.superseded) });
      }, 1);
    });
  }

  cancel() {
    this.cancels += 1;
  }
}

const info = (depth, score, pv) => ({ kind: 'info', depth, score, pv });

describe('a review run', () => {
  test('every position from the start, in game order, to the depth, with the last scored info of each', async () => {
    const moves = ['e2e4', 'e7e5', 'g1f3'];
    const engine = new ScriptedEngine((i) => ({
      infos: [info(1, { cp: i }, ['a2a3']), { kind: 'currmove', move: 'b2b3' }, info(2, { cp: 10 * i }, ['h2h3', 'h7h6']), { kind: 'info', pv: [] }],
    }));
    const progress = [];
    const run = new ReviewRun(engine, { startFen: START, moves }, 7, (step) => progress.push(step));
    const positions = await run.run();
    assert.deepEqual(engine.searches.map((search) => search.position.moves), [[], ['e2e4'], ['e2e4', 'e7e5'], moves]);
    assert.ok(engine.searches.every((search) => search.position.fen === START && search.limit.depth === 7));
    assert.deepEqual(positions, [0, 10, 20, 30].map((cp) => ({ score: { cp }, pv: ['h2h3', 'h7h6'] })));
    assert.deepEqual(progress.map((step) => [step.done, step.total]), [[1, 4], [2, 4], [3, 4], [4, 4]]);
    assert.equal(progress[3].secondsLeft, 0);
  });

  test('a position without a legal move takes the engine\'s one score for it', async () => {
    const engine = new ScriptedEngine(() => ({ infos: [{ kind: 'info', depth: 1, score: { mate: 0 }, pv: [] }] }));
    const positions = await new ReviewRun(engine, { startFen: START, moves: [] }, 5, () => {}).run();
    assert.deepEqual(positions, [{ score: { mate: 0 }, pv: [] }]);
  });

  test('cancel stops the running search and the run ends with nothing', async () => {
    let run;
    const engine = new ScriptedEngine((i) => {
      if (i === 1) run.cancel();
      return { infos: [info(3, { cp: 5 }, ['e2e4'])] };
    });
    run = new ReviewRun(engine, { startFen: START, moves: ['e2e4', 'e7e5'] }, 5, () => {});
    assert.equal(await run.run(), null);
    assert.equal(engine.cancels, 1);
    assert.equal(engine.searches.length, 2);
  });

  test('an engine that stops answering fails the run instead of leaving a hole', async () => {
    const scripts = [
      (i) => (i === 1 ? { infos: [], superseded: true } : { infos: [info(1, { cp: 0 }, ['e2e4'])] }),
      (i) => (i === 1 ? { infos: [] } : { infos: [info(1, { cp: 0 }, ['e2e4'])] }),
    ];
    for (const script of scripts) {
      const run = new ReviewRun(new ScriptedEngine(script), { startFen: START, moves: ['e2e4', 'e7e5'] }, 5, () => {});
      await assert.rejects(run.run(), /stopped answering/);
    }
  });
});

describe('practice', () => {
  // White to move was +0.50, and played a move the engine scores -2.00.
  const judged = { move: 'g1h3', bestMove: 'e2e4', before: { cp: 50 } };

  test('a tried move is judged as the review judges a move', () => {
    const cases = [
      { move: 'e2e4', score: null, verdict: 'accepted', reason: 'best' },    // the engine's move: no search
      { move: 'g1h3', score: null, verdict: 'refused', reason: 'played' },   // the mistake again: no search
      { move: 'd2d4', score: null, verdict: 'search', reason: '' },          // anything else needs a score
      { move: 'd2d4', score: { cp: -40 }, verdict: 'accepted', reason: 'close' },  // +0.40 for White: a small drop
      { move: 'd2d4', score: { cp: -5 }, verdict: 'accepted', reason: 'close' },
      { move: 'd2d4', score: { cp: 40 }, verdict: 'refused', reason: 'inaccuracy' }, // -0.40: drop of 0.16 chances
      { move: 'd2d4', score: { cp: 300 }, verdict: 'refused', reason: 'blunder' },
      { move: 'd2d4', score: { mate: 3 }, verdict: 'refused', reason: 'blunder' },   // Black mates now
      { move: 'd2d4', score: { mate: -2 }, verdict: 'accepted', reason: 'close' },   // White mates: better still
    ];
    for (const { move, score, verdict, reason } of cases) {
      assert.deepEqual(practiceVerdict(judged, move, score), { verdict, reason }, `${move} ${JSON.stringify(score)}`);
    }
  });

  test('a forced mate let go is refused, another way to mate is accepted', () => {
    const mating = { move: 'a1a2', bestMove: 'h1h8', before: { mate: 3 } };
    assert.deepEqual(practiceVerdict(mating, 'b1b2', { mate: -4 }), { verdict: 'accepted', reason: 'close' });
    assert.deepEqual(practiceVerdict(mating, 'b1b2', { cp: -300 }), { verdict: 'refused', reason: 'blunder' });
  });

  test('a session steps through one side\'s judged moves in game order', () => {
    // White errs at plies 2 and 4 (+0.20 to -4.80 to -9.00); Black keeps every score.
    const moves = ['e2e4', 'e7e5', 'd1h5', 'b8c6', 'h5f7', 'e8f7'];
    const positions = [20, -20, 20, 480, -480, 900, -900].map((cp, i) => ({ score: { cp }, pv: [i % 2 ? 'a7a6' : 'a2a3'] }));
    const review = reviewGame({ startTurn: 'w', moves }, positions);
    const session = new PracticeSession(review, 'w');
    assert.deepEqual([session.count, session.current.ply], [2, 2]);
    assert.equal(session.next().ply, 4);
    assert.equal(session.next(), null);
    assert.equal(new PracticeSession(review, 'b').count, 0);
  });
});

describe('why it is worse', () => {
  const trace = (balances) => ({
    terms: Object.entries(balances).map(([term, balance]) => ({ term, label: term.replace('_', ' '), balance })),
  });

  test('the terms compared from the mover\'s side, those that differ most first', () => {
    const better = trace({ material: 100, king_shelter: 10, knights: 5, bishops: 0 });
    const played = trace({ material: -200, king_shelter: -35, knights: 5, bishops: 20 });
    const white = termDifferences(better, played, 'w');
    assert.deepEqual(white.map((row) => [row.term, row.better, row.played, row.difference]), [
      ['material', 100, -200, -300], ['king_shelter', 10, -35, -45], ['bishops', 0, 20, 20], ['knights', 5, 5, 0],
    ]);
    assert.equal(reasonText(white), 'material \u2212300, king shelter \u221245, bishops +20');
    const black = termDifferences(better, played, 'b');
    assert.deepEqual(black.map((row) => row.difference), [300, 45, -20, 0]);
    assert.equal(reasonText(termDifferences(better, better, 'w')), 'the two lines end in positions the evaluation scores alike');
  });

  test('a line is played to its end, or up to a move that is not legal', () => {
    assert.equal(lineEndFen(START, ['e2e4', 'e7e5']), 'rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2');
    assert.equal(lineEndFen(START, ['e2e4', 'e2e4', 'd7d5']), lineEndFen(START, ['e2e4']));
    assert.equal(lineEndFen(START, []), START);
  });
});

describe('the review in storage', () => {
  let store;
  beforeEach(() => {
    store = new Map();
    globalThis.localStorage = {
      getItem: (key) => (store.has(key) ? store.get(key) : null),
      setItem: (key, value) => store.set(key, String(value)),
    };
  });

  const review = {
    startFen: START, moves: ['e2e4'], depth: 8,
    positions: [{ score: { cp: 20 }, pv: ['e2e4', 'e7e5'] }, { score: { mate: -3 }, pv: [] }],
  };

  test('a review comes back as it was saved, with the chosen depth', () => {
    saveReview({ depth: 12, review });
    assert.deepEqual(loadReview(), { depth: 12, review });
    saveReview({ depth: 6, review: null });
    assert.deepEqual(loadReview(), { depth: 6, review: null });
  });

  test('a review that does not hold is dropped, the depth kept', () => {
    const broken = [
      { ...review, positions: review.positions.slice(1) },
      { ...review, moves: ['e2e9'] },
      { ...review, depth: 'deep' },
      { ...review, positions: [review.positions[0], { score: { cp: 'x' }, pv: [] }] },
      { ...review, positions: [review.positions[0], { score: { cp: 1 }, pv: ['<script>'] }] },
      { ...review, startFen: 7 },
    ];
    for (const entry of broken) {
      saveReview({ depth: 10, review: entry });
      assert.deepEqual(loadReview(), { depth: 10, review: null }, JSON.stringify(entry));
    }
    store.set('morvane.review.v1', '{ not json');
    assert.equal(loadReview(), null);
  });
});
