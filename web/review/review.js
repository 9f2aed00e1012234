// Game review: every move of a game judged from the engine's result for
// each position of its main line, and each player's accuracy. Plain
// arithmetic on plain records, with no board, no DOM and no node API, so
// that the page and the command-line tool judge a game the same way.
//
// The figures follow the formulas the public game reviews use, so that an
// accuracy or a "mistake" here means what a player has learnt it means
// elsewhere: a score turns into winning chances on a logistic curve, a move
// is judged by how much of the mover's chances it gave away, and a player's
// accuracy mixes a volatility-weighted mean with a harmonic mean of their
// moves' accuracies.
//
// Scores are records as the engine reports them: { cp } in centipawns or
// { mate } in plies, from the side to move's view; a mate is positive when
// the side to move mates, zero or negative when it is mated (mate 0: it is
// mated now).

// A centipawn score beyond this is as good as won; a mate counts as this.
const CP_CEILING = 1000;
const CHANCES_SLOPE = -0.00368208;

// The judgements, worst first, with the drop in winning chances (from -1
// to 1) that earns each, the PGN annotation glyph and its sign.
export const JUDGEMENTS = [
  { name: 'blunder', drop: 0.3, nag: 4, sign: '??' },
  { name: 'mistake', drop: 0.2, nag: 2, sign: '?' },
  { name: 'inaccuracy', drop: 0.1, nag: 6, sign: '?!' },
];
const JUDGEMENT = Object.fromEntries(JUDGEMENTS.map((judgement) => [judgement.name, judgement]));

// A score as centipawns clamped to the ceiling; a mate is the ceiling, with
// the mating side's sign.
export function ceiledCp(score) {
  if ('mate' in score) return score.mate > 0 ? CP_CEILING : -CP_CEILING;
  return Math.max(-CP_CEILING, Math.min(CP_CEILING, score.cp));
}

// Winning chances of a score, from -1 (lost) to 1 (won).
export function winningChances(score) {
  return 2 / (1 + Math.exp(CHANCES_SLOPE * ceiledCp(score))) - 1;
}

export function winPercent(score) {
  return 50 + 50 * winningChances(score);
}

// The score of the position after a move, from the view of the side that
// made it. A mate is counted from the position before the move, one ply
// further: the side to move mated now (mate 0) is the mover's mate in 1.
export function moverScore(scoreAfter) {
  if ('cp' in scoreAfter) return { cp: -scoreAfter.cp };
  return { mate: scoreAfter.mate > 0 ? -(scoreAfter.mate + 1) : -scoreAfter.mate + 1 };
}

// Scores as the mover sees them before and after a move, both counted
// from the position before it. mate > 0: the mover mates.
function hasMate(score) {
  return 'mate' in score && score.mate > 0;
}
function isMated(score) {
  return 'mate' in score && score.mate < 0;
}

// The judgement of a move from the mover's scores before and after it
// (both from the mover's view): 'blunder', 'mistake', 'inaccuracy' or null.
export function judgeMove(before, after) {
  if (!isMated(before) && isMated(after)) {
    // The opponent has a forced mate that was not there: how bad depends on
    // how lost the mover was already.
    const cp = 'cp' in before ? before.cp : 0;
    return cp < -999 ? 'inaccuracy' : cp < -700 ? 'mistake' : 'blunder';
  }
  if (hasMate(before) && !hasMate(after)) {
    // A forced mate let go: how bad depends on what is left.
    const cp = 'cp' in after ? after.cp : 0;
    return cp > 999 ? 'inaccuracy' : cp > 700 ? 'mistake' : 'blunder';
  }
  if (!('cp' in before) || !('cp' in after)) return null;
  const drop = winningChances(before) - winningChances(after);
  const judgement = JUDGEMENTS.find((candidate) => drop >= candidate.drop);
  return judgement ? judgement.name : null;
}

// A move's accuracy from the mover's win percents before and after it.
export function moveAccuracy(winBefore, winAfter) {
  if (winAfter >= winBefore) return 100;
  const drop = winBefore - winAfter;
  const raw = 103.1668 * Math.exp(-0.04354 * drop) - 3.1669 + 1;
  return Math.max(0, Math.min(100, raw));
}

function standardDeviation(values) {
  const mean = values.reduce((sum, value) => sum + value, 0) / values.length;
  const variance = values.reduce((sum, value) => sum + (value - mean) ** 2, 0) / values.length;
  return Math.sqrt(variance);
}

// The weight of each move in its player's accuracy: how much White's win
// percent swings around it. The window slides over the positions; the
// first moves share the first window, so that every move has one.
export function volatilityWeights(whiteWinPercents) {
  const moves = whiteWinPercents.length - 1;
  if (moves < 1) return [];
  const size = Math.max(2, Math.min(8, Math.floor(moves / 10)));
  const windows = [];
  for (let i = 0; i < Math.min(size, whiteWinPercents.length) - 2; ++i) windows.push(whiteWinPercents.slice(0, size));
  for (let start = 0; start + size <= whiteWinPercents.length; ++start) {
    windows.push(whiteWinPercents.slice(start, start + size));
  }
  return windows.slice(0, moves).map((window) => Math.max(0.5, Math.min(12, standardDeviation(window))));
}

// A player's game accuracy: the mean of the weighted mean and the harmonic
// mean of their moves' accuracies (null without moves). A move of accuracy
// 0 counts as 1 in the harmonic mean, which it would otherwise make 0
// whatever the rest of the game.
export function gameAccuracy(accuracies, weights) {
  if (accuracies.length === 0) return null;
  const totalWeight = weights.reduce((sum, weight) => sum + weight, 0);
  const weighted = accuracies.reduce((sum, accuracy, i) => sum + accuracy * weights[i], 0) / totalWeight;
  const harmonic = accuracies.length / accuracies.reduce((sum, accuracy) => sum + 1 / Math.max(1, accuracy), 0);
  return (weighted + harmonic) / 2;
}

// The review of a game.
//   game:      { startTurn: 'w' | 'b', moves: ['e2e4', ...] }
//   positions: the engine's result for each position of the main line, the
//              start first and the one after the last move last:
//              { score, pv: ['e7e5', ...], look }, where look (optional)
//              is what the move played there is judged on: { best, reply },
//              the results ({ score, pv }) of the position before and the
//              position after searched to the same depth from the position
//              before (runner.js)
// Returns { moves, players }:
//   moves[i]:  { ply, colour, move, before, after (the mover's scores),
//                winBefore, winAfter (the mover's win percents), accuracy,
//                cpLoss, judgement (name or null), nag, sign, bestMove,
//                bestLine (the engine's line from the position before),
//                positionScore (the engine's score of the position after,
//                as it gave it: from the side to move's view),
//                playedLine (the played move and the engine's line after it) }
//   players:   { w, b }: { accuracy, acpl, moves, inaccuracy, mistake, blunder }
export function reviewGame(game, positions) {
  if (positions.length !== game.moves.length + 1) {
    throw new Error(`A review needs ${game.moves.length + 1} positions for ${game.moves.length} moves, not ${positions.length}.`);
  }
  const moves = game.moves.map((move, i) => reviewMove(game, positions, i));
  const whiteWins = positions.map((position, i) => {
    const colour = colourAt(game.startTurn, i);
    return colour === 'w' ? winPercent(position.score) : 100 - winPercent(position.score);
  });
  const weights = volatilityWeights(whiteWins);
  return { moves, players: { w: playerSummary(moves, weights, 'w'), b: playerSummary(moves, weights, 'b') } };
}

function colourAt(startTurn, ply) {
  return (ply % 2 === 0) === (startTurn === 'w') ? 'w' : 'b';
}

function reviewMove(game, positions, i) {
  // The move's own look when the review took one (the position before and
  // the one after searched to the same depth from the position before),
  // else the two positions' own results.
  const look = positions[i].look || { best: positions[i], reply: positions[i + 1] };
  const before = { ...look.best.score };
  const after = moverScore(look.reply.score);
  const winBefore = winPercent(before);
  const winAfter = winPercent(after);
  const bestLine = look.best.pv.slice();
  const bestMove = bestLine[0] || null;
  const played = game.moves[i];
  // The engine's own move is never judged: it is the best the engine knows
  // there, and the two scores may differ a little even then.
  const judgement = bestMove && bestMove !== played ? judgeMove(before, after) : null;
  const mark = judgement ? JUDGEMENT[judgement] : null;
  return {
    ply: i,
    colour: colourAt(game.startTurn, i),
    move: played,
    before,
    after,
    winBefore,
    winAfter,
    accuracy: moveAccuracy(winBefore, winAfter),
    cpLoss: Math.max(0, ceiledCp(before) - ceiledCp(after)),
    judgement,
    nag: mark ? mark.nag : null,
    sign: mark ? mark.sign : '',
    bestMove,
    bestLine,
    positionScore: { ...positions[i + 1].score },
    playedLine: [played, ...look.reply.pv],
  };
}

function playerSummary(moves, weights, colour) {
  const own = moves.filter((move) => move.colour === colour);
  const summary = { moves: own.length, accuracy: null, acpl: null, inaccuracy: 0, mistake: 0, blunder: 0 };
  if (own.length === 0) return summary;
  summary.accuracy = gameAccuracy(own.map((move) => move.accuracy), own.map((move) => weights[move.ply]));
  summary.acpl = own.reduce((sum, move) => sum + move.cpLoss, 0) / own.length;
  for (const move of own) if (move.judgement) summary[move.judgement] += 1;
  return summary;
}

// The judged moves of one side (or both), in game order: what "next
// mistake" and a practice session step through.
export function judgedMoves(review, colour) {
  return review.moves.filter((move) => move.judgement && (!colour || move.colour === colour));
}

// A score from the side to move's view as White's, in the form the big
// sites read and write in a PGN comment's [%eval ...]: pawns with two
// decimals, or #N / #-N for a mate in N moves for White / for Black (#0 and
// #-0 when Black or White is mated on the board).
export function evalText(score, sideToMove) {
  const whiteSign = sideToMove === 'w' ? 1 : -1;
  if ('mate' in score) {
    const moves = Math.ceil(Math.abs(score.mate) / 2);
    const whiteMates = (score.mate > 0) === (whiteSign > 0);
    return whiteMates ? `#${moves}` : `#-${moves}`;
  }
  const pawns = (whiteSign * score.cp) / 100;
  return pawns.toFixed(2);
}
