// The few DOM and notation helpers the review's panels share: elements
// built with their text and class, buttons that carry their action in
// data attributes (the panels listen once, on their box, and read them),
// and the move number a judged move is shown with.

export function element(tag, text = '', className = '') {
  const node = document.createElement(tag);
  if (text) node.textContent = text;
  if (className) node.className = className;
  return node;
}

// data: the button's data-* attributes, as { action, side }.
export function button(text, data, title = '') {
  const node = element('button', text);
  node.type = 'button';
  Object.assign(node.dataset, data);
  if (title) node.title = title;
  return node;
}

// Calls handle(the button's dataset) for a click on a button with a
// data-action inside box: the panels redraw their buttons at every show,
// so the box listens, not the buttons.
export function listenForActions(box, handle) {
  box.addEventListener('click', (event) => {
    const target = event.target.closest('button[data-action]');
    if (target) handle(target.dataset);
  });
}

// "12." or "12…" for the move after a FEN.
export function moveNumber(fen) {
  const [, turn, , , , number] = fen.split(' ');
  return `${number}${turn === 'w' ? '.' : '\u2026'}`;
}

// "3… Nf6??": a move of the game as the review shows it, from the FEN
// before it.
export function movePlayed(fenBefore, san, sign) {
  return `${moveNumber(fenBefore)} ${san}${sign}`;
}
