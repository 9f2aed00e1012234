// The score over the game as a small SVG plot: one point per position
// (White's side; mates at the edge), White's advantage above the middle
// line, a marker at the position looked at. A click goes to the position
// under it. Drawn in the plot's own pixels, so that a dot stays round.
import { plotHeight } from './score.js';

const SVG = 'http://www.w3.org/2000/svg';

export class EvalPlot {
  constructor(svg, onSelect) {
    this.svg = svg;
    this.last = null;
    this.marks = []; // judged moves: { ply (the position after), judgement }
    svg.addEventListener('click', (event) => {
      if (!this.last) return;
      const box = svg.getBoundingClientRect();
      const share = (event.clientX - box.left) / box.width;
      onSelect(Math.round(share * (this.last.count - 1)));
    });
    new ResizeObserver(() => { if (this.last) this.#draw(); }).observe(svg);
  }

  // scores: per position, a White-side score or nothing; count: positions.
  show(scores, count, currentPly) {
    this.last = { scores, count, currentPly };
    this.#draw();
  }

  // The review's judged moves, marked on the line from the next drawing on.
  setMarks(marks) {
    this.marks = marks;
  }

  #draw() {
    const { scores, count, currentPly } = this.last;
    const width = this.svg.clientWidth || 300;
    const height = this.svg.clientHeight || 90;
    this.svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    const pad = 4;
    const x = (ply) => (count > 1 ? pad + (ply / (count - 1)) * (width - 2 * pad) : width / 2);
    const y = (share) => height / 2 - share * (height / 2 - pad);
    const points = [];
    for (let ply = 0; ply < count; ++ply) {
      if (scores[ply]) points.push([x(ply), y(plotHeight(scores[ply]))]);
    }
    const middle = height / 2;
    const parts = [svgElement('rect', { class: 'plot-back', x: 0, y: 0, width, height })];
    if (points.length > 0) {
      const line = points.map(([px, py]) => `${px.toFixed(1)},${py.toFixed(1)}`).join(' ');
      const first = points[0][0].toFixed(1);
      const last = points[points.length - 1][0].toFixed(1);
      parts.push(svgElement('polygon', { class: 'plot-area', points: `${first},${middle} ${line} ${last},${middle}` }));
      parts.push(svgElement('polyline', { class: 'plot-line', points: line }));
    }
    parts.push(svgElement('line', { class: 'plot-zero', x1: 0, y1: middle, x2: width, y2: middle }));
    parts.push(svgElement('line', { class: 'plot-current', x1: x(currentPly), y1: 0, x2: x(currentPly), y2: height }));
    for (const mark of this.marks) {
      if (!scores[mark.ply] || mark.ply >= count) continue;
      parts.push(svgElement('circle', { class: `plot-mark plot-${mark.judgement}`, cx: x(mark.ply), cy: y(plotHeight(scores[mark.ply])), r: 3 }));
    }
    if (scores[currentPly]) {
      parts.push(svgElement('circle', { class: 'plot-dot', cx: x(currentPly), cy: y(plotHeight(scores[currentPly])), r: 3.5 }));
    }
    this.svg.replaceChildren(...parts);
  }
}

function svgElement(name, attributes) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  return element;
}
