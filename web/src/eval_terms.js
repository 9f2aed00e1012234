// The "Evaluation terms" panel of the analysis area: the
// engine's static evaluation of the position looked at, term by term, each
// side apart, as `morvane-tools eval` prints it. The table comes from the
// engine itself: morvane_eval_json, exported by the WebAssembly build, runs
// the very evaluation the search runs. It is called on a second instance of
// the engine's module, here on the page's thread, that never runs main (the
// first one runs the UCI loop in its worker and cannot be called).

const MODULE_SCRIPT = 'engine/morvane-engine.js';

// Loads the engine's module script once and instantiates it without main;
// after a failure the next position tries again.
let evaluator = null;  // a promise of the module, made on first need

function loadEvaluator() {
  // A browser lets a page opened from a file fetch nothing, the .wasm
  // included: asking would only fill the console with refusals.
  if (location.protocol === 'file:') {
    return Promise.reject(new Error('a page opened from a file cannot load the engine\'s WebAssembly'));
  }
  if (evaluator === null) {
    evaluator = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = MODULE_SCRIPT;
      script.onload = () => resolve();
      script.onerror = () => reject(new Error(`${MODULE_SCRIPT} did not load`));
      document.head.append(script);
    }).then(() => globalThis.createMorvaneEngine({
      noInitialRun: true,
      // Never read or written: main, which reads commands, does not run.
      commandQueue: { waiting: () => true, readByte: () => null },
      writeOutput: () => {},
    }));
    evaluator.catch(() => { evaluator = null; });
  }
  return evaluator;
}

// The trace of a position (the parsed JSON of morvane_eval_json, with an
// error field for a FEN the engine refuses), as a promise.
export function evalTrace(fen) {
  return loadEvaluator().then((module) => JSON.parse(module.ccall('morvane_eval_json', 'string', ['string'], [fen])));
}

export class EvalTerms {
  #panel;
  #body;
  #shown = null;  // the FEN whose table is shown or asked for

  // panel: the section, shown once there is something to show; body: where
  // the table goes.
  constructor({ panel, body }) {
    this.#panel = panel;
    this.#body = body;
  }

  // Shows the terms of a position; says so when they cannot be computed
  // (the engine's module did not load, or the position is one the engine
  // does not take).
  show(fen) {
    this.#shown = fen;
    loadEvaluator().then((module) => {
      if (this.#shown !== fen) return;  // the board moved on meanwhile
      const trace = JSON.parse(module.ccall('morvane_eval_json', 'string', ['string'], [fen]));
      if (trace.error) this.#say(`No evaluation terms for this position: ${trace.error}`, fen);
      else this.#put([table(trace), phaseNote(trace.phase)], fen);
    }).catch((error) => {
      if (this.#shown === fen) this.#say(`The evaluation terms cannot be computed here: ${error.message}.`, fen);
    });
  }

  #say(text, fen) {
    const note = document.createElement('p');
    note.className = 'terms-note terms-missing';
    note.textContent = text;
    this.#put([note], fen);
  }

  #put(children, fen) {
    this.#body.replaceChildren(...children);
    this.#panel.dataset.fen = fen;
    this.#panel.hidden = false;
  }
}

function cell(tag, text, className) {
  const element = document.createElement(tag);
  element.textContent = text;
  if (className) element.className = className;
  return element;
}

function signed(value) {
  return value > 0 ? `+${value}` : value < 0 ? `\u2212${-value}` : '0';
}

function row(cells, className) {
  const element = document.createElement('tr');
  if (className) element.className = className;
  element.append(...cells);
  return element;
}

// The table of one trace (the JSON of morvane_eval_json).
function table(trace) {
  const element = document.createElement('table');
  element.className = 'terms';
  const head = document.createElement('thead');
  head.append(row([cell('th', 'Term'), cell('th', 'White', 'number'), cell('th', 'Black', 'number'),
                   cell('th', 'Balance', 'number')]));
  const body = document.createElement('tbody');
  for (const term of trace.terms) {
    const label = term.by_phase ? `${term.label} *` : term.label;
    const line = row([cell('td', label), cell('td', String(term.white), 'number'), cell('td', String(term.black), 'number'),
                     cell('td', signed(term.balance), 'number')]);
    line.dataset.term = term.term;
    body.append(line);
  }
  const foot = document.createElement('tfoot');
  const wide = (text) => { const wideCell = cell('td', text); wideCell.colSpan = 3; return wideCell; };
  foot.append(row([wide('positional (all but material)'), cell('td', signed(trace.positional), 'number')]));
  foot.append(row([wide('total, White\u2019s view'), cell('td', signed(trace.total_white), 'number total-white')], 'total'));
  element.append(head, body, foot);
  return element;
}

function phaseNote(phase) {
  const side = (name, p) => `${name} ${p.form === 'end' ? 'endgame' : 'middle-game'} form (non-pawn material ${p.non_pawn_material})`;
  const note = document.createElement('p');
  note.className = 'terms-note';
  note.textContent = `* Kings and pawns: ${side('White', phase.white)}, ${side('Black', phase.black)}. ` +
    `A side's take their endgame form once the opponent's non-pawn material is ${phase.endgame_limit} or less. ` +
    'Centipawns; material counts each king as 90000.';
  return note;
}
