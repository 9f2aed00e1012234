// The engine's view of the position: the evaluation bar beside the board
// and the panel with the depth, the score and the line in SAN, all from
// White's side. It shows what it is given; main.js decides when.
import { barShare, formatScore } from './score.js';

const COMPACT = new Intl.NumberFormat('en', { notation: 'compact', maximumFractionDigits: 1 });

export class AnalysisPanel {
  constructor(elements) {
    this.el = elements; // { state, score, depth, line, stats, bar, barFill, barLabel }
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
    this.el.stats.textContent = '';
    this.setBar(null);
  }

  // An iteration's report: { depth, seldepth, score (White's side), san
  // (the line), nodes, nps }, with the FEN the line starts from for its
  // move numbers.
  showReport(report, fen) {
    this.el.score.textContent = formatScore(report.score);
    this.el.score.classList.toggle('black-ahead', isBlackAhead(report.score));
    this.el.depth.textContent = `depth ${report.depth}/${report.seldepth}`;
    this.el.line.textContent = numberedLine(report.san, fen);
    const nodes = report.nodes !== undefined ? `${COMPACT.format(report.nodes)} nodes` : '';
    const nps = report.nps ? ` \u00b7 ${COMPACT.format(report.nps)} nodes/s` : '';
    this.el.stats.textContent = nodes + nps;
    this.setBar(report.score);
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

// SAN moves with their numbers: "12... Nf6 13. Bd3 O-O".
export function numberedLine(sans, fen) {
  const fields = fen.split(' ');
  let number = Number(fields[5]) || 1;
  let white = fields[1] === 'w';
  const parts = [];
  sans.forEach((san, index) => {
    if (white) parts.push(`${number}. ${san}`);
    else parts.push(index === 0 ? `${number}\u2026 ${san}` : san);
    if (!white) number += 1;
    white = !white;
  });
  return parts.join(' ');
}
