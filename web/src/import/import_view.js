// The import's controls (#import): the text box, the site of a bare
// username, the Fetch button, the message and the list of games, drawn
// from the state's snapshot after every change. A game fetched or picked
// goes into the PGN box and through Load PGN, as if pasted there.
import { Importer, importBases } from './import_state.js';

export function startImport($) {
  const elements = {
    text: $('import-text'), site: $('import-site'), fetch: $('import-fetch'),
    message: $('import-message'), games: $('import-games'),
  };
  const load = (pgn) => {
    if (!pgn) return;
    $('pgn-text').value = pgn;
    $('pgn-load').click();
  };
  const importer = new Importer({
    fetch: (...args) => fetch(...args),
    bases: importBases(location.href),
    onChange: (state) => show(elements, state),
  });
  const submit = () => importer.submit(elements.text.value, elements.site.value).then(load);
  elements.fetch.addEventListener('click', submit);
  elements.text.addEventListener('keydown', (event) => { if (event.key === 'Enter') submit(); });
  elements.games.addEventListener('click', (event) => {
    const target = event.target.closest('button[data-index]');
    if (target) load(importer.pick(Number(target.dataset.index)));
  });
  show(elements, importer.state);
  return importer;
}

function show(elements, state) {
  elements.fetch.disabled = state.busy;
  elements.fetch.textContent = state.busy ? 'Fetching\u2026' : 'Fetch';
  elements.text.setAttribute('aria-busy', String(state.busy));
  const message = state.busy ? { kind: 'ok', text: 'Asking the site\u2026' } : state.message;
  elements.message.hidden = !message;
  elements.message.textContent = message ? message.text : '';
  elements.message.dataset.kind = message ? message.kind : '';
  elements.games.hidden = state.games.length === 0;
  elements.games.replaceChildren(...state.games.map((game, index) => gameItem(game, index, index === state.picked)));
}

function gameItem(game, index, picked) {
  const player = ({ name, rating }) => (rating === null ? name : `${name} (${rating})`);
  const item = document.createElement('li');
  const button = document.createElement('button');
  button.type = 'button';
  button.dataset.index = String(index);
  if (picked) button.setAttribute('aria-current', 'true');
  const parts = [
    ['players', `${player(game.white)} \u2013 ${player(game.black)}`],
    ['result', game.result], ['date', game.date], ['clock', game.timeControl],
  ];
  for (const [name, text] of parts) {
    const span = document.createElement('span');
    span.className = `import-${name}`;
    span.textContent = text;
    button.append(span);
  }
  item.append(button);
  return item;
}
