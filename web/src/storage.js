// The game and the page's settings kept in localStorage, so that a reload
// (or a closed tab) carries on where it was. Whatever is stored is checked
// again on the way back in: a broken entry gives a fresh start, not an error.
import { Game } from './game.js';

const KEY = 'morvane.page.v1';

export function save(game, settings) {
  try {
    localStorage.setItem(KEY, JSON.stringify({ game: game.toJSON(), settings }));
  } catch {
    // Storage full or switched off: the page works on without it.
  }
}

// { game, settings } as saved, or null.
export function load() {
  try {
    const data = JSON.parse(localStorage.getItem(KEY) || 'null');
    if (!data) return null;
    const game = Game.fromJSON(data.game || {});
    return game ? { game, settings: data.settings || {} } : null;
  } catch {
    return null;
  }
}
