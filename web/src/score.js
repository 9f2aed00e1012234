// The engine's scores as the page shows them: turned to White's side, as
// text, as the evaluation bar's share and as a height in the plot. A score is
// { cp } (centipawns) or { mate } (plies, negative when the side it speaks
// for is mated).

// The engine speaks for the side to move; the page speaks for White.
export function whiteScore(score, sideToMove) {
  if (sideToMove === 'w') return { ...score };
  return 'cp' in score ? { cp: -score.cp } : { mate: -score.mate };
}

// A score from White's side as text: +0.35 (pawns), or #3 / #-3 for a mate
// in so many moves for White / for Black (the engine counts plies).
export function formatScore(score) {
  if (!score) return '';
  if ('mate' in score) {
    const moves = Math.ceil(Math.abs(score.mate) / 2);
    return score.mate < 0 ? `#-${moves}` : `#${moves}`;
  }
  const pawns = score.cp / 100;
  return (pawns > 0 ? '+' : pawns < 0 ? '\u2212' : '') + Math.abs(pawns).toFixed(2);
}

// A White-side score as White's share of the evaluation bar, from 0 to 1:
// even is a half, a mate is all of it, and big advantages flatten out so
// that the bar still moves between +5 and +8.
export function barShare(score) {
  if (!score) return 0.5;
  if ('mate' in score) return score.mate >= 0 ? 1 : 0;
  return 1 / (1 + Math.exp(-score.cp / 250));
}

// A White-side score as a height in the plot, from -1 to 1: a mate is the
// edge, and the first pawns take most of the room, as they matter most.
export function plotHeight(score) {
  if ('mate' in score) return score.mate >= 0 ? 1 : -1;
  return Math.sign(score.cp) * (1 - Math.exp(-Math.abs(score.cp) / 200));
}
