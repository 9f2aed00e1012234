// The engine's view of the position: the evaluation bar beside the board
// and the panel with the depth, the score and the line in SAN, all from
// White's side, and with several lines asked for, a row for each further
// line (its score, depth and moves). It shows what it is given; the page
// decides when. The moves of lines shown as clickable are buttons: a click
// calls onMove(rank, index) with the line's rank and the move's place in it.
import { barShare, formatScore } from './score.js';

const COMPACT = new Intl.NumberFormat('en', { notation: 'compact', maximumFractionDigits: 1 });

export class AnalysisPanel {
  // elements: { state, score, depth, line, more (the list of further
  // lines), stats, bar, barFill, barLabel }.
  constructor(elements, onMove = () => {}) {
    this.el = elements;
    for (const box of [elements.line, elements.more]) {
      box.addEventListener('click', (event) => {
        const button = event.target.closest('button.line-move');
        if (button) onMove(Number(button.dataset.rank), Number(button.dataset.index));
      });
    }
  }

  // The search's state in words, and as data-state for styling:
  // 'idle', 'thinking', 'analysing', 'stopped', 'finished', 'off'.
  setState(state, text) {
    this.el.state.dataset.state = state;
    this.el.state.textContent = text;
  }

  clear() {
    this.el.score.textContent = '';
    this.el.depth.textContent = '';
    this.el.line.textContent = '';
    this.el.more.replaceChildren();
    this.el.more.hidden = true;
    this.el.stats.textContent = '';
    this.setBar(null);
  }

  // The lines, best first, each { rank, depth, seldepth, score (White's
  // side), san (the line), nodes, nps }, with the FEN they start from for
  // their move numbers. The first fills the head, the line below it, the
  // statistics and the bar; each further one a row of the list.
  showLines(lines, fen, clickable) {
    const [best, ...others] = lines;
    this.el.score.textContent = formatScore(best.score);
    this.el.score.classList.toggle('black-ahead', isBlackAhead(best.score));
    this.el.depth.textContent = `depth ${best.depth}/${best.seldepth}`;
    this.el.line.replaceChildren(...lineNodes(best, fen, clickable));
    this.el.more.replaceChildren(...others.map((line) => lineRow(line, fen, clickable)));
    this.el.more.hidden = others.length === 0;
    const nodes = best.nodes !== undefined ? `${COMPACT.format(best.nodes)} nodes` : '';
    const nps = best.nps ? ` \u00b7 ${COMPACT.format(best.nps)} nodes/s` : '';
    this.el.stats.textContent = nodes + nps;
    this.setBar(best.score);
  }

  setBar(score) {
    const share = barShare(score);
    this.el.barFill.style.height = `${(share * 100).toFixed(1)}%`;
    this.el.barLabel.textContent = score ? formatScore(score).replace(/\.(\d)\d$/, '.$1') : '';
    this.el.bar.classList.toggle('black-ahead', share < 0.5);
    this.el.bar.title = score ? `Evaluation ${formatScore(score)} (White's side)` : 'No evaluation yet';
  }
}

function isBlackAhead(score) {
  return Boolean(score) && ('mate' in score ? score.mate < 0 : score.cp < 0);
}

// A further line's row: its score, its depth and its moves.
function lineRow(line, fen, clickable) {
  const row = document.createElement('li');
  row.dataset.rank = String(line.rank);
  const score = span(formatScore(line.score), 'line-score');
  score.classList.toggle('black-ahead', isBlackAhead(line.score));
  const moves = span('', 'line-moves');
  moves.append(...lineNodes(line, fen, clickable));
  row.append(score, span(`depth ${line.depth}`, 'line-depth'), moves);
  return row;
}

// The moves of a line numbered as numberedLine writes them, each move a
// button when clickable.
function lineNodes(line, fen, clickable) {
  const nodes = [];
  numberedMoves(line.san, fen).forEach(({ number, san }, index) => {
    const before = `${index > 0 ? ' ' : ''}${number ? `${number} ` : ''}`;
    if (before) nodes.push(before);
    if (!clickable) {
      nodes.push(san);
      return;
    }
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'line-move';
    button.textContent = san;
    button.dataset.rank = String(line.rank);
    button.dataset.index = String(index);
    nodes.push(button);
  });
  return nodes;
}

function span(text, className) {
  const element = document.createElement('span');
  element.className = className;
  element.textContent = text;
  return element;
}

// SAN moves with the numbers that go before them: "12…" before Black's
// first move, "13." before each of White's, none before Black's others.
function numberedMoves(sans, fen) {
  const fields = fen.split(' ');
  let number = Number(fields[5]) || 1;
  let white = fields[1] === 'w';
  return sans.map((san, index) => {
    const numbered = { san, number: white ? `${number}.` : index === 0 ? `${number}\u2026` : '' };
    if (!white) number += 1;
    white = !white;
    return numbered;
  });
}

// SAN moves with their numbers: "12... Nf6 13. Bd3 O-O".
export function numberedLine(sans, fen) {
  return numberedMoves(sans, fen).map(({ number, san }) => (number ? `${number} ${san}` : san)).join(' ');
}
