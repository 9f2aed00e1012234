// The "Evaluation terms" panel (#eval-terms) of the analysis area: the
// engine's static evaluation of the position looked at, term by term, each
// side apart, as `morvane-tools eval` prints it. The table comes from the
// engine itself: morvane_eval_json, exported by the WebAssembly build, runs
// the very evaluation the search runs. It is called on a second instance of
// the engine's module, here on the page's thread, that never runs main (the
// first one runs the UCI loop in its worker and cannot be called).

const MODULE_SCRIPT = 'engine/morvane-engine.js';

let evaluator = null;  // a promise of the module, made on first need
let shown = null;      // the FEN whose table is shown or asked for

// Loads the engine's module script once and instantiates it without main.
function Evaluator() {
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

function Cell(tag, text, className) {
  const cell = document.createElement(tag);
  cell.textContent = text;
  if (className) cell.className = className;
  return cell;
}

function Signed(value) {
  return value > 0 ? `+${value}` : value < 0 ? `\u2212${-value}` : '0';
}

function Row(cells, className) {
  const row = document.createElement('tr');
  if (className) row.className = className;
  row.append(...cells);
  return row;
}

// The table of one trace (the JSON of morvane_eval_json).
function Table(trace) {
  const table = document.createElement('table');
  table.className = 'terms';
  const head = document.createElement('thead');
  head.append(Row([Cell('th', 'Term'), Cell('th', 'White', 'number'), Cell('th', 'Black', 'number'),
                   Cell('th', 'Balance', 'number')]));
  const body = document.createElement('tbody');
  for (const term of trace.terms) {
    const label = term.by_phase ? `${term.label} *` : term.label;
    const row = Row([Cell('td', label), Cell('td', String(term.white), 'number'), Cell('td', String(term.black), 'number'),
                     Cell('td', Signed(term.balance), 'number')]);
    row.dataset.term = term.term;
    body.append(row);
  }
  const foot = document.createElement('tfoot');
  const wide = (text) => { const cell = Cell('td', text); cell.colSpan = 3; return cell; };
  foot.append(Row([wide('positional (all but material)'), Cell('td', Signed(trace.positional), 'number')]));
  foot.append(Row([wide('total, White\u2019s view'), Cell('td', Signed(trace.total_white), 'number total-white')], 'total'));
  table.append(head, body, foot);
  return table;
}

function PhaseNote(phase) {
  const side = (name, p) => `${name} ${p.form === 'end' ? 'endgame' : 'middle-game'} form (non-pawn material ${p.non_pawn_material})`;
  const note = document.createElement('p');
  note.className = 'terms-note';
  note.textContent = `* Kings and pawns: ${side('White', phase.white)}, ${side('Black', phase.black)}. ` +
    `A side's take their endgame form once the opponent's non-pawn material is ${phase.endgame_limit} or less. ` +
    'Centipawns; material counts each king as 90000.';
  return note;
}

// The trace of a position (the parsed JSON of morvane_eval_json, with an
// error field for a FEN the engine refuses), as a promise.
export function evalTrace(fen) {
  return Evaluator().then((module) => JSON.parse(module.ccall('morvane_eval_json', 'string', ['string'], [fen])));
}

export function showEvalTerms(fen) {
  shown = fen;
  Evaluator().then((module) => {
    if (shown !== fen) return;  // the board moved on meanwhile
    const trace = JSON.parse(module.ccall('morvane_eval_json', 'string', ['string'], [fen]));
    const panel = document.getElementById('eval-terms');
    const body = document.getElementById('eval-terms-body');
    if (trace.error) {
      panel.hidden = true;
      return;
    }
    body.replaceChildren(Table(trace), PhaseNote(trace.phase));
    panel.dataset.fen = fen;
    panel.hidden = false;
  }).catch(() => {
    document.getElementById('eval-terms').hidden = true;
  });
}
