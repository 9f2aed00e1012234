// The page's icon, drawn here from a few shapes: a dark pawn on a corner of
// a wooden board. One description gives the SVG (the browser tab, and any
// size) and the PNGs that installing the page asks for, rasterised with four
// by four samples a pixel and written as plain PNG (zlib is node's own).
import { deflateSync } from 'node:zlib';

const LIGHT = '#f0d9b5';
const DARK = '#b58863';
const PIECE = '#2b2622';
export const THEME_COLOUR = '#8a5a2b';
export const BACKGROUND_COLOUR = '#f6f2ec';

// The pawn in a 100 by 100 box, scaled about the middle: 1 for the plain
// icon; the maskable one keeps it inside the middle circle of radius 40
// that every mask leaves whole.
function pawn(scale) {
  const at = (x, y) => [50 + (x - 50) * scale, 50 + (y - 50) * scale];
  const [hx, hy] = at(50, 29);
  return {
    head: { x: hx, y: hy, r: 12 * scale },
    body: [at(41, 42), at(59, 42), at(68, 76), at(32, 76)],
    base: { from: at(24, 76), to: at(76, 88) },
  };
}

export function iconSvg(scale = 1) {
  const squares = [];
  for (let row = 0; row < 4; ++row) {
    for (let column = 0; column < 4; ++column) {
      if ((row + column) % 2 === 1) squares.push(`M${column * 25} ${row * 25}h25v25h-25z`);
    }
  }
  const p = pawn(scale);
  const body = p.body.map(([x, y]) => `${x.toFixed(2)} ${y.toFixed(2)}`).join(' L');
  const [bx, by] = p.base.from;
  const [ex, ey] = p.base.to;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">` +
    `<rect width="100" height="100" fill="${LIGHT}"/><path d="${squares.join('')}" fill="${DARK}"/>` +
    `<g fill="${PIECE}"><circle cx="${p.head.x}" cy="${p.head.y}" r="${p.head.r}"/><path d="M${body}Z"/>` +
    `<rect x="${bx}" y="${by}" width="${ex - bx}" height="${ey - by}"/></g></svg>\n`;
}

// The colour at a point of the 100 by 100 box.
function colourAt(x, y, p) {
  const { head, body, base } = p;
  const inHead = (x - head.x) ** 2 + (y - head.y) ** 2 <= head.r ** 2;
  const inBase = x >= base.from[0] && x <= base.to[0] && y >= base.from[1] && y <= base.to[1];
  if (inHead || inBase || inPolygon(x, y, body)) return PIECE;
  return (Math.floor(x / 25) + Math.floor(y / 25)) % 2 === 1 ? DARK : LIGHT;
}

function inPolygon(x, y, points) {
  let inside = false;
  for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
    const [xi, yi] = points[i];
    const [xj, yj] = points[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));

export function iconPng(size, scale = 1) {
  const p = pawn(scale);
  const SAMPLES = 4;
  const rows = Buffer.alloc(size * (1 + size * 3));
  for (let y = 0; y < size; ++y) {
    const row = y * (1 + size * 3);
    rows[row] = 0;  // no filter
    for (let x = 0; x < size; ++x) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < SAMPLES; ++sy) {
        for (let sx = 0; sx < SAMPLES; ++sx) {
          const colour = rgb(colourAt(((x + (sx + 0.5) / SAMPLES) * 100) / size, ((y + (sy + 0.5) / SAMPLES) * 100) / size, p));
          for (let c = 0; c < 3; ++c) sum[c] += colour[c];
        }
      }
      for (let c = 0; c < 3; ++c) rows[row + 1 + x * 3 + c] = Math.round(sum[c] / SAMPLES ** 2);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);  // 8 bits, RGB, deflate, no filter, no interlace
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
