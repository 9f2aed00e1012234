// The opening's name in the header of the move list: the book's name for
// the position looked at, or nothing while the book is loading, when the
// game has passed no named position, or when the book could not be had.
import { loadBook } from './load.js';

export class OpeningView {
  #element;
  #book = null;
  #game = null;
  current = null;  // { eco, name, ply } shown, or null

  constructor(element) {
    this.#element = element;
  }

  // Loads the book after the next frame, so that the board's first draw
  // comes first, and shows the game's opening once it is there.
  loadAfterFirstDraw() {
    requestAnimationFrame(() => setTimeout(() => {
      loadBook().then((book) => {
        this.#book = book;
        if (this.#game) this.show(this.#game);
      }, (error) => {
        // The page works without names; say why in the console only.
        console.warn(`No opening names: ${error.message}`);
      });
    }, 0));
  }

  // game: { fens, ply }.
  show(game) {
    this.#game = game;
    this.current = this.#book ? this.#book.name(game.fens, game.ply) : null;
    const opening = this.current;
    this.#element.hidden = !opening;
    this.#element.textContent = opening ? `${opening.eco} ${opening.name}` : '';
  }
}
