// The game and the page's settings kept in localStorage, so that a reload
// (or a closed tab) carries on where it was. Whatever is stored is checked
// again on the way back in: a broken entry gives a fresh start, not an error.
import { Game } from './game.js';

const KEY = 'morvane.page.v1';

// kept: the loaded game set aside while the page plays from one of its
// positions (or the game played, while the loaded one is back), or null.
export function save(game, settings, kept = null) {
  try {
    localStorage.setItem(KEY, JSON.stringify({ game: game.toJSON(), settings, kept: kept && kept.toJSON() }));
  } catch {
    // Storage full or switched off: the page works on without it.
  }
}

// { game, settings, kept } as saved, or null.
export function load() {
  try {
    const data = JSON.parse(localStorage.getItem(KEY) || 'null');
    if (!data) return null;
    const game = Game.fromJSON(data.game || {});
    const kept = data.kept ? Game.fromJSON(data.kept) : null;
    return game ? { game, settings: data.settings || {}, kept } : null;
  } catch {
    return null;
  }
}

// The last game review, kept apart from the game so that a reload shows it
// again: { startFen, moves (uci), depth, positions: [{ score, pv, look }] }, and
// the depth chosen for the next review. Checked on the way back in: a
// review that does not hold is dropped.
const REVIEW_KEY = 'morvane.review.v1';
const UCI_MOVE = /^[a-h][1-8][a-h][1-8][qrbn]?$/;

export function saveReview(entry) {
  try {
    localStorage.setItem(REVIEW_KEY, JSON.stringify(entry));
  } catch {
    // As for the game: the page works on without storage.
  }
}

// { depth, review } as saved (review null when there is none or it does
// not hold), or null.
export function loadReview() {
  try {
    const data = JSON.parse(localStorage.getItem(REVIEW_KEY) || 'null');
    if (!data) return null;
    return { depth: Number.isInteger(data.depth) ? data.depth : null, review: validReview(data.review) };
  } catch {
    return null;
  }
}

function validReview(review) {
  if (!review || typeof review.startFen !== 'string' || !Array.isArray(review.moves) || !Array.isArray(review.positions)) return null;
  if (!Number.isInteger(review.depth) || !review.moves.every((move) => UCI_MOVE.test(move))) return null;
  if (review.positions.length !== review.moves.length + 1) return null;
  const positions = review.positions.map(validPosition);
  if (positions.includes(null)) return null;
  return { startFen: review.startFen, moves: review.moves.slice(), depth: review.depth, positions };
}

// A position's result as the review runner gives it: { score, pv }, and
// look, what the move played there was judged on ({ best, reply, depth },
// each side a { score, pv }), when the review took one.
function validPosition(position) {
  const result = validReport(position);
  if (!result || position.look === undefined) return result;
  const look = position.look;
  const best = look && validReport(look.best);
  const reply = look && validReport(look.reply);
  if (!best || !reply || !Number.isInteger(look.depth)) return null;
  return { ...result, look: { best, reply, depth: look.depth } };
}

function validReport(report) {
  if (!report || !Array.isArray(report.pv) || !report.pv.every((move) => UCI_MOVE.test(move))) return null;
  const score = report.score || {};
  if (Number.isFinite(score.cp)) return { score: { cp: score.cp }, pv: report.pv.slice() };
  if (Number.isFinite(score.mate)) return { score: { mate: score.mate }, pv: report.pv.slice() };
  return null;
}
