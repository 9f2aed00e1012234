// The review's summary (#review-summary): a row per player with the
// accuracy, the average centipawn loss and the count of each judgement,
// and buttons to that player's previous and next judged move and to
// practise them.
import { judgedMoves } from '../review/review.js';
import { element, button, listenForActions } from './review_dom.js';

const SIDES = [['w', 'White'], ['b', 'Black']];
const HEADINGS = ['', 'Accuracy', 'ACPL', '?!', '?', '??', ''];
const CELL_CLASSES = ['side', 'accuracy', 'acpl', 'inaccuracy', 'mistake', 'blunder'];

export class ReviewSummary {
  #table;
  #page;           // { game(), show(ply), practise(colour) }
  #review = null;  // reviewGame's result shown, null while hidden

  // table: the #review-summary element; page.show(ply) goes to a position,
  // page.practise(colour) starts a practice of that side's judged moves.
  constructor(table, page) {
    this.#table = table;
    this.#page = page;
    listenForActions(table, ({ action, side }) => {
      if (action === 'practise') this.#page.practise(side);
      else this.#step(side, action === 'next' ? 1 : -1);
    });
  }

  // review: reviewGame's result, or null to hide the table; depth: the
  // review's, for the caption; locked: the buttons off (a practice runs).
  show(review, depth, locked) {
    this.#review = review;
    this.#table.hidden = !review;
    if (!review) return;
    const head = element('tr');
    for (const text of HEADINGS) head.append(element('th', text));
    const caption = element('caption', `Depth ${depth}: inaccuracies ?!, mistakes ?, blunders ??`);
    this.#table.replaceChildren(caption, element('thead'), element('tbody'));
    this.#table.tHead.append(head);
    this.#table.tBodies[0].append(...SIDES.map(([colour, name]) => this.#row(colour, name, locked)));
  }

  #row(colour, name, locked) {
    const player = this.#review.players[colour];
    const row = element('tr');
    row.dataset.side = colour;
    const cells = [
      name,
      player.accuracy === null ? '\u2013' : player.accuracy.toFixed(1),
      player.acpl === null ? '\u2013' : String(Math.round(player.acpl)),
      String(player.inaccuracy), String(player.mistake), String(player.blunder),
    ];
    cells.forEach((text, i) => row.append(element(i === 0 ? 'th' : 'td', text, CELL_CLASSES[i])));
    row.append(this.#actions(colour, name, locked));
    return row;
  }

  // The side's buttons, off when it has no judged move.
  #actions(colour, name, locked) {
    const off = judgedMoves(this.#review, colour).length === 0 || locked;
    const actions = element('td', '', 'actions');
    const previous = button('\u2039', { action: 'previous', side: colour }, `${name}'s previous mistake`);
    const next = button('\u203a', { action: 'next', side: colour }, `${name}'s next mistake`);
    const practise = button('Practise', { action: 'practise', side: colour }, `Practise ${name}'s judged moves`);
    for (const control of [previous, next, practise]) control.disabled = off;
    actions.append(previous, next, practise);
    return actions;
  }

  // To the previous or next judged move of a side, from the position looked
  // at: the position after that move.
  #step(colour, direction) {
    if (!this.#review) return;
    const game = this.#page.game();
    const plies = judgedMoves(this.#review, colour).map((move) => move.ply + 1);
    const target = direction > 0 ? plies.find((ply) => ply > game.ply) : plies.reverse().find((ply) => ply < game.ply);
    if (target !== undefined) this.#page.show(target);
  }
}
