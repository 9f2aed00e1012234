// The game review's page modules under node: the practice's verdict on a
// tried move, "why it is worse" from two evaluation traces, and the review
// kept in storage.
//
//   node --test tests/web/review_page_modules_test.mjs
import { test, describe, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { practiceVerdict, PracticeSession } from '../../web/src/practice.js';
import { lineEndFen, termDifferences, reasonText } from '../../web/src/why_worse.js';
import { saveReview, loadReview } from '../../web/src/storage.js';
import { reviewGame } from '../../web/review/review.js';

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';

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

  // The first position carries the look its move was judged on, which a
  // reload must keep for the verdicts to stay the same.
  const look = { best: { score: { cp: 25 }, pv: ['d2d4'] }, reply: { score: { cp: -10 }, pv: ['e7e5'] }, depth: 9 };
  const review = {
    startFen: START, moves: ['e2e4'], depth: 8,
    positions: [{ score: { cp: 20 }, pv: ['e2e4', 'e7e5'], look }, { score: { mate: -3 }, pv: [] }],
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
      { ...review, positions: [{ ...review.positions[0], look: { ...look, reply: { score: {}, pv: [] } } }, review.positions[1]] },
    ];
    for (const entry of broken) {
      saveReview({ depth: 10, review: entry });
      assert.deepEqual(loadReview(), { depth: 10, review: null }, JSON.stringify(entry));
    }
    store.set('morvane.review.v1', '{ not json');
    assert.equal(loadReview(), null);
  });
});
