// The review of a game's main line, position by position, written once for
// both hosts: the page (the engine in its Web Worker) and morvane-review
// (an engine process). Each host hands the runner an engine with three
// methods:
//
//   newGame(hashMegabytes)  resolves once the engine holds an empty table of
//                           that size and knows a new game begins
//                           ("setoption name Hash", "ucinewgame", "isready")
//   analyse(position, limit)
//                           resolves with the engine's last scored report,
//                           { score, pv }, for position { fen, moves }
//                           searched to limit { depth, searchMoves }, where
//                           searchMoves (the root moves to consider, none:
//                           all) is for a later "only these moves" question
//                           and the review itself does not ask it; resolves
//                           with null once cancelled, rejects when the engine
//                           stops answering
//   cancel()                stops the running search; its analyse resolves
//                           with null
//
// Every game starts from an empty table of the stated size, so that a
// game's verdicts depend on the game and the settings alone, whichever host
// reviews it and whatever the engine did before. The positions then go out
// in game order with no "ucinewgame" between them: what the table learnt at
// one serves the next. Each goes out as the start and the moves since, so
// that the engine knows the repetitions.
//
// No DOM and no node API: the page and the tool share this module.
import { Chess } from 'chess.js';
import { JUDGEMENTS, judgeMove, moverScore, winningChances } from './review.js';

// Each game's table, in megabytes: small enough for any host, large enough
// that a game at the review's depths does not crowd it.
export const REVIEW_HASH_MB = 16;

// The UCI line that sets up a position: { fen, moves: ['e2e4', ...] }.
export function positionCommand({ fen, moves }) {
  return `position fen ${fen}${moves.length ? ` moves ${moves.join(' ')}` : ''}`;
}

// The UCI line that searches to a depth: { depth, searchMoves }.
export function goCommand({ depth, searchMoves }) {
  const only = searchMoves && searchMoves.length ? ` searchmoves ${searchMoves.join(' ')}` : '';
  return `go depth ${depth}${only}`;
}

// What a search settled on: its last scored report among the parsed "info"
// records, as { score, pv, shallower }, or null when none had a score.
// shallower is the last scored report of the iteration one ply shallower
// ({ score, pv }, null when the search reported none): the score a move
// from the position before gets when that position is searched to the
// same depth.
export function lastScored(records) {
  const scored = records.filter((record) => record.kind === 'info' && record.score);
  if (scored.length === 0) return null;
  const last = scored[scored.length - 1];
  const shallower = scored.findLast((record) => record.depth < last.depth);
  return { ...copyReport(last), shallower: shallower && shallower.depth === last.depth - 1 ? copyReport(shallower) : null };
}

function copyReport(record) {
  return { score: { ...record.score }, pv: record.pv.slice() };
}

// Seconds as m:ss.
export function clock(seconds) {
  const whole = Math.max(0, Math.round(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

// The settings a review offers. Every position gets a first look to depth;
// a move whose verdict comes close to a judgement then gets a second look,
// one ply deeper at a time up to lookDepth, until two successive depths
// give it the same verdict.
export const REVIEW_SETTINGS = {
  quick: { depth: 8, lookDepth: 11 },
  thorough: { depth: 10, lookDepth: 13 },
};
export const DEFAULT_SETTING = 'quick';

// The depths of a setting's name, or of a first-look depth alone (its
// second look goes as many plies deeper as the settings' do).
export function reviewDepths(setting) {
  if (typeof setting === 'string') return { ...REVIEW_SETTINGS[setting] };
  const extra = REVIEW_SETTINGS[DEFAULT_SETTING].lookDepth - REVIEW_SETTINGS[DEFAULT_SETTING].depth;
  return { depth: setting, lookDepth: setting + extra };
}

// A verdict is close when the mover's loss of winning chances comes within
// this margin of the mildest judgement's threshold, or passes it.
const CLOSE_MARGIN = 0.05;
// The second looks of a game, at most: as many searches as the game has
// positions, so that a review costs at most about twice the first look's
// searches plus their depth.
const SECOND_LOOKS_PER_POSITION = 2;
// How much longer each further ply makes a search, for the time left:
// corrected by the searches' own times as they come.
const PLY_COST = 2;

export class ReviewRunner {
  #engine;
  #game;
  #depth;
  #lookDepth;
  #hashMegabytes;
  #freshTable;
  #onProgress;
  #cancelled = false;
  #clock = { startedAt: 0, doneUnits: 0, searches: 0, plannedSearches: 0, plannedUnits: 0 };

  // game: { startFen, moves: ['e2e4', ...] }. options: depth (every
  // position's first look) and lookDepth (the second look's limit; depth:
  // none), hashMegabytes (each game's table), freshTable (an empty table
  // before every search rather than every game: slower, for measuring what
  // the table saves). onProgress({ done, total, secondsLeft }) after each
  // search, counted in searches.
  constructor(engine, game, { depth, lookDepth = depth, hashMegabytes = REVIEW_HASH_MB, freshTable = false },
    onProgress = () => {}) {
    this.#engine = engine;
    this.#game = { startFen: game.startFen, moves: game.moves.slice() };
    this.#depth = depth;
    this.#lookDepth = Math.max(depth, lookDepth);
    this.#hashMegabytes = hashMegabytes;
    this.#freshTable = freshTable;
    this.#onProgress = onProgress;
  }

  // The searches a review makes at least: the first look at the start and
  // at the position after every move.
  get total() {
    return this.#game.moves.length + 1;
  }

  // Resolves with the engine's result for each position ({ score, pv,
  // look }), or null once cancelled; rejects when the engine stops
  // answering. look, on every position but the last, holds what the move
  // played there is judged on: { best, reply, depth }, the engine's report
  // ({ score, pv }) of that position searched to depth and of the position
  // after the move searched one ply shallower, so that the best move and
  // the played one are scored to the same depth from the same position.
  async run() {
    await this.#engine.newGame(this.#hashMegabytes);
    // The clock starts with the first search: the time left is the
    // searches' time, which the table's setting up does not foretell.
    this.#clock = { startedAt: Date.now(), doneUnits: 0, searches: 0, plannedSearches: this.total, plannedUnits: this.total };
    // 1. The first look at every position, in game order.
    const positions = [];
    for (let ply = 0; ply < this.total; ++ply) {
      const result = await this.#search(ply, this.#depth, 1);
      if (!result) return null;
      positions.push(result);
    }
    // 2. Each move judged on the first look.
    const looks = this.#game.moves.map((move, ply) => firstLook(positions[ply], positions[ply + 1], this.#depth));
    // 3. The close verdicts looked at again, deeper, in game order.
    const close = looks.map((look, ply) => ply).filter((ply) => isClose(looks[ply], this.#game.moves[ply]));
    let budget = SECOND_LOOKS_PER_POSITION * this.total;
    this.#plan(close.length * 2, close.length * (PLY_COST + 1));
    for (const ply of close) {
      const look = await this.#secondLook(ply, looks[ply], () => budget-- > 0);
      if (!look) return null;
      looks[ply] = look;
    }
    return positions.map((position, ply) => (ply < looks.length ? { ...position, look: looks[ply] } : position));
  }

  // Stops the running search; run() resolves with null once the engine has
  // answered it.
  cancel() {
    if (this.#cancelled) return;
    this.#cancelled = true;
    this.#engine.cancel();
  }

  // A move's look one ply deeper at a time until two successive depths
  // agree on its verdict, the look depth is reached or the game's budget
  // of second looks runs out (allowed() says whether two more searches
  // may go out).
  async #secondLook(ply, look, allowed) {
    const move = this.#game.moves[ply];
    let current = look;
    for (let depth = look.depth + 1; depth <= this.#lookDepth && allowed(); ++depth) {
      const units = PLY_COST ** (depth - this.#depth);
      const best = await this.#search(ply, depth, units);
      const reply = best && (await this.#search(ply + 1, depth - 1, units / PLY_COST));
      if (!reply) return null;
      current = { best: report(best), reply: report(reply), depth };
      if (depth < this.#lookDepth) this.#plan(2, units * (PLY_COST + 1));
      const shallower = best.shallower && reply.shallower && { best: best.shallower, reply: reply.shallower };
      if (shallower && verdict(current, move) === verdict(shallower, move)) break;
    }
    return current;
  }

  // One search, its result or null once cancelled; units is its cost
  // against a first look, for the time left.
  async #search(ply, depth, units) {
    if (this.#cancelled) return null;
    if (this.#freshTable && this.#clock.searches > 0) await this.#engine.newGame(this.#hashMegabytes);
    const position = { fen: this.#game.startFen, moves: this.#game.moves.slice(0, ply) };
    const result = endedResult(position) || (await this.#engine.analyse(position, { depth }));
    if (this.#cancelled) return null;
    if (!result) throw new Error('The engine stopped answering during the review.');
    this.#clock.searches += 1;
    this.#clock.doneUnits += units;
    this.#report();
    return result;
  }

  // More searches expected: their count and their cost in first looks.
  #plan(searches, units) {
    this.#clock.plannedSearches += searches;
    this.#clock.plannedUnits += units;
  }

  #report() {
    const { startedAt, doneUnits, searches, plannedSearches, plannedUnits } = this.#clock;
    const total = Math.max(plannedSearches, searches);
    const secondsLeft = ((Date.now() - startedAt) / 1000 / doneUnits) * Math.max(0, plannedUnits - doneUnits);
    this.#onProgress({ done: searches, total, secondsLeft });
  }
}

// The result of a position without a legal move, which needs no search
// (mated: mate 0; stalemate: 0), or null. Not every engine reports a score
// for such a position.
function endedResult({ fen, moves }) {
  const chess = new Chess(fen);
  for (const move of moves) chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
  if (chess.moves().length > 0) return null;
  return { score: chess.inCheck() ? { mate: 0 } : { cp: 0 }, pv: [], shallower: null };
}

function report(result) {
  return { score: result.score, pv: result.pv };
}

// The look at a move from the first look at the positions before and after
// it: the position after searched one ply shallower where its search
// reported that depth.
function firstLook(before, after, depth) {
  return { best: report(before), reply: report(after.shallower || after), depth };
}

// The verdict a look gives a move: a judgement's name or null (the
// engine's own move is never judged).
function verdict(look, move) {
  const scores = judgedScores(look, move);
  return scores && judgeMove(scores.before, scores.after);
}

// Whether a move's verdict is close enough to a judgement to look again: a
// mate's verdict when it has one, else its loss of winning chances.
function isClose(look, move) {
  const scores = judgedScores(look, move);
  if (!scores) return false;
  const { before, after } = scores;
  if (!('cp' in before) || !('cp' in after)) return judgeMove(before, after) !== null;
  const mildest = JUDGEMENTS[JUDGEMENTS.length - 1].drop;
  return winningChances(before) - winningChances(after) >= mildest - CLOSE_MARGIN;
}

// The mover's scores before and after a move as a look gives them, or null
// when the look's best move is the move played.
function judgedScores(look, move) {
  const bestMove = look.best.pv[0];
  if (!bestMove || bestMove === move) return null;
  return { before: look.best.score, after: moverScore(look.reply.score) };
}
