// The score over the game as a small SVG plot: one point per position
// (White's side, in pawns, clipped at +-LIMIT; mates at the edge), White's
// advantage above the middle line, a marker at the position looked at. A
// click goes to the position under it.
import { PlotPawns } from './uci.js';

const LIMIT = 6;
const WIDTH = 300;
const HEIGHT = 100;
const SVG = 'http://www.w3.org/2000/svg';

export class EvalPlot {
  constructor(svg, onSelect) {
    this.svg = svg;
    this.count = 1;
    svg.setAttribute('viewBox', `0 0 ${WIDTH} ${HEIGHT}`);
    svg.setAttribute('preserveAspectRatio', 'none');
    svg.addEventListener('click', (event) => {
      const box = svg.getBoundingClientRect();
      const share = (event.clientX - box.left) / box.width;
      onSelect(Math.round(share * (this.count - 1)));
    });
  }

  // scores: per position, a White-side score or nothing; count: positions.
  show(scores, count, currentPly) {
    this.count = count;
    const x = (ply) => (count > 1 ? (ply / (count - 1)) * WIDTH : WIDTH / 2);
    const y = (pawns) => HEIGHT / 2 - (pawns / LIMIT) * (HEIGHT / 2);
    const points = [];
    for (let ply = 0; ply < count; ++ply) {
      if (scores[ply]) points.push([x(ply), y(PlotPawns(scores[ply], LIMIT))]);
    }
    const parts = [Element('rect', { class: 'plot-back', x: 0, y: 0, width: WIDTH, height: HEIGHT })];
    if (points.length > 0) {
      const line = points.map(([px, py]) => `${px.toFixed(1)},${py.toFixed(1)}`).join(' ');
      const first = points[0][0].toFixed(1);
      const last = points[points.length - 1][0].toFixed(1);
      const middle = HEIGHT / 2;
      parts.push(Element('polygon', { class: 'plot-area', points: `${first},${middle} ${line} ${last},${middle}` }));
      parts.push(Element('polyline', { class: 'plot-line', points: line }));
    }
    parts.push(Element('line', { class: 'plot-zero', x1: 0, y1: HEIGHT / 2, x2: WIDTH, y2: HEIGHT / 2 }));
    parts.push(Element('line', { class: 'plot-current', x1: x(currentPly), y1: 0, x2: x(currentPly), y2: HEIGHT }));
    this.svg.replaceChildren(...parts);
  }
}

function Element(name, attributes) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  return element;
}
