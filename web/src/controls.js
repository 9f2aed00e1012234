// The page's controls wired to what they do: the settings, the buttons, the
// position and game boxes and the arrow keys. page is the Page; $ finds an
// element by id.
import { TIMES, DEPTHS, LINES } from './settings.js';

export function bindControls(page, $) {
  fillChoices($);
  bindSettings(page, $);
  const clicks = {
    'flip': () => page.flip(),
    'new-game': () => page.newGame(),
    'take-back': () => page.takeBack(),
    'first': () => page.goTo(0),
    'previous': () => page.goTo(page.game.ply - 1),
    'next': () => page.goTo(page.game.ply + 1),
    'last': () => page.goTo(page.game.length),
    'search-toggle': () => page.toggleSearch(),
    'engine-restart': () => page.restartEngine(),
    'fen-load': () => page.loadFen($('fen-input').value),
    'pgn-copy': () => page.copyPgn(),
    'pgn-load': () => page.loadPgn($('pgn-text').value),
    'loaded-back': () => page.backToKept(),
  };
  for (const [id, action] of Object.entries(clicks)) $(id).addEventListener('click', action);
  $('fen-input').addEventListener('keydown', (event) => { if (event.key === 'Enter') page.loadFen($('fen-input').value); });
  bindKeys(page);
}

function fillChoices($) {
  const fill = (select, values, label) => select.replaceChildren(...values.map((value) => new Option(label(value), value)));
  fill($('limit-time'), TIMES, (ms) => `${ms / 1000} s`);
  fill($('limit-depth'), DEPTHS, (depth) => `depth ${depth}`);
  fill($('analysis-lines'), LINES, (lines) => (lines === 1 ? '1 line' : `${lines} lines`));
}

function bindSettings(page, $) {
  // A radio or a select keeps the arrow keys while it has the focus: hand
  // the focus back once it has changed, so that the arrows walk through the
  // moves again.
  for (const control of document.querySelectorAll('.settings input, .settings select')) {
    control.addEventListener('change', () => control.blur());
  }
  for (const radio of document.querySelectorAll('input[name="mode"]')) {
    radio.addEventListener('change', () => page.setMode(radio.value));
  }
  $('human').addEventListener('change', () => page.setHuman($('human').value));
  $('limit-kind').addEventListener('change', () => page.changeSettings({ limit: $('limit-kind').value }));
  $('limit-time').addEventListener('change', () => page.changeSettings({ time: Number($('limit-time').value) }));
  $('limit-depth').addEventListener('change', () => page.changeSettings({ depth: Number($('limit-depth').value) }));
  const lines = $('analysis-lines');
  lines.addEventListener('change', () => {
    lines.blur();
    page.changeSettings({ lines: Number(lines.value) });
  });
}

// The arrow keys, Home and End walk through the game, unless a field has
// them.
function bindKeys(page) {
  document.addEventListener('keydown', (event) => {
    if (event.target.closest('input, textarea, select') || event.altKey || event.ctrlKey || event.metaKey) return;
    const game = page.game;
    const ply = { ArrowLeft: game.ply - 1, ArrowRight: game.ply + 1, Home: 0, End: game.length }[event.key];
    if (ply === undefined) return;
    event.preventDefault();
    page.goTo(ply);
  });
}
