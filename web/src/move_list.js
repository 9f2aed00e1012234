// The moves of the game in numbered pairs; a click on a move goes to the
// position after it, and the move of the position looked at stands out.
export class MoveList {
  constructor(element, onSelect) {
    this.element = element;
    this.marks = new Map(); // ply after a judged move -> { judgement, sign }
    element.addEventListener('click', (event) => {
      const target = event.target.closest('[data-ply]');
      if (target) onSelect(Number(target.dataset.ply));
    });
  }

  // The review's judged moves, marked from the next show on.
  setMarks(marks) {
    this.marks = marks;
  }

  show(game) {
    const fields = game.startFen.split(' ');
    let number = Number(fields[5]) || 1;
    const rows = [];
    let row = null;
    game.moves.forEach((move, index) => {
      if (!row || move.colour === 'w') {
        row = { number, cells: move.colour === 'w' ? [] : [null] };
        rows.push(row);
      }
      row.cells.push({ san: move.san, ply: index + 1 });
      if (move.colour === 'b') number += 1;
    });
    this.element.replaceChildren(...rows.map((r) => this.#row(r, game.ply)));
    if (rows.length === 0) {
      const empty = document.createElement('li');
      empty.className = 'empty';
      empty.textContent = 'No moves yet.';
      this.element.append(empty);
    }
    const current = this.element.querySelector('.current');
    if (current) current.scrollIntoView({ block: 'nearest' });
  }

  #row(row, currentPly) {
    const item = document.createElement('li');
    const number = document.createElement('span');
    number.className = 'number';
    number.textContent = `${row.number}.`;
    item.append(number);
    for (const cell of row.cells) {
      const move = document.createElement(cell ? 'button' : 'span');
      move.className = 'move';
      if (cell) {
        move.type = 'button';
        move.textContent = cell.san;
        move.dataset.ply = cell.ply;
        if (cell.ply === currentPly) move.classList.add('current');
        const mark = this.marks.get(cell.ply);
        if (mark) {
          move.classList.add('judged', `judged-${mark.judgement}`);
          move.append(Object.assign(document.createElement('span'), { className: 'sign', textContent: mark.sign }));
        }
      } else {
        move.textContent = '\u2026';
      }
      item.append(move);
    }
    return item;
  }
}
