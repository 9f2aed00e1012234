// The page's settings: the mode, the side the player takes, how long the
// engine thinks, the board's side, whether the analysis was stopped and how
// many lines it shows.
// Every change goes through set(), which keeps only values the page offers
// and saves; what is read from storage is checked the same way.

export const MODES = ['play', 'analyse'];
export const TIMES = [250, 500, 1000, 2000, 5000, 10000];
export const DEPTHS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14];
export const LINES = [1, 2, 3, 4, 5];

const DEFAULTS = { mode: 'play', human: 'w', limit: 'time', time: 1000, depth: 6, orientation: 'w', paused: false, lines: 1 };
const ALLOWED = {
  mode: (value) => MODES.includes(value),
  human: (value) => value === 'w' || value === 'b',
  limit: (value) => value === 'time' || value === 'depth',
  time: (value) => TIMES.includes(value),
  depth: (value) => DEPTHS.includes(value),
  orientation: (value) => value === 'w' || value === 'b',
  paused: (value) => typeof value === 'boolean',
  lines: (value) => LINES.includes(value),
};

export class Settings {
  #values = { ...DEFAULTS };
  #onSave;

  // saved: the settings as stored (anything); onSave(): called after every
  // change.
  constructor(saved, onSave) {
    this.#onSave = onSave;
    this.#merge(saved && typeof saved === 'object' ? saved : {});
  }

  get mode() { return this.#values.mode; }
  get human() { return this.#values.human; }
  get limit() { return this.#values.limit; }
  get time() { return this.#values.time; }
  get depth() { return this.#values.depth; }
  get orientation() { return this.#values.orientation; }
  get paused() { return this.#values.paused; }
  get lines() { return this.#values.lines; }

  // Changes some settings, { name: value }, and saves; a value the page
  // does not offer leaves its setting as it was.
  set(changes) {
    this.#merge(changes);
    this.#onSave();
  }

  // The engine's limit for a move in play.
  get searchLimit() {
    return this.limit === 'depth' ? { depth: this.depth } : { movetime: this.time };
  }

  toJSON() {
    return { ...this.#values };
  }

  #merge(changes) {
    for (const [name, value] of Object.entries(changes)) {
      if (ALLOWED[name] && ALLOWED[name](value)) this.#values[name] = value;
    }
  }
}
