// "Practise your mistakes": one side's judged moves of a reviewed game,
// one after the other from the position before each, and the player asked
// for a better move. A move is accepted when the engine's move is found,
// or when the engine's score after it stays within the inaccuracy margin
// of the best: the review's own judgement of that move finds nothing to
// mark. The score after the player's move comes from a search of the
// position after it at the review's depth, made by whoever drives this
// session (the page): this module only decides. No DOM.
import { judgeMove, judgedMoves, moverScore } from '../review/review.js';

// Whether a tried move is good enough:
//   judged:      the review's record of the move being practised
//   move:        the tried move as e2e4
//   scoreAfter:  the engine's score of the position after it, from the
//                side to move's view (as it reports it), or null when not
//                searched (the engine's move and the played one need none)
// Returns { verdict: 'accepted' | 'refused' | 'search', reason }.
export function practiceVerdict(judged, move, scoreAfter) {
  if (move === judged.bestMove) return { verdict: 'accepted', reason: 'best' };
  if (move === judged.move) return { verdict: 'refused', reason: 'played' };
  if (!scoreAfter) return { verdict: 'search', reason: '' };
  const judgement = judgeMove(judged.before, moverScore(scoreAfter));
  return judgement ? { verdict: 'refused', reason: judgement } : { verdict: 'accepted', reason: 'close' };
}

export class PracticeSession {
  #items;
  #index = 0;

  // review: reviewGame's result; colour: whose mistakes, 'w' or 'b'.
  constructor(review, colour) {
    this.colour = colour;
    this.#items = judgedMoves(review, colour);
  }

  get count() {
    return this.#items.length;
  }

  get index() {
    return this.#index;
  }

  // The judged move being practised, or null once past the last.
  get current() {
    return this.#items[this.#index] || null;
  }

  next() {
    this.#index = Math.min(this.#index + 1, this.#items.length);
    return this.current;
  }
}
