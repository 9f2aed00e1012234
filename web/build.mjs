// Builds the static site: the page's modules and styles bundled by
// esbuild, the board's piece and marker sprites, the engine's files from
// `make web`, the licence notices of everything shipped, the icons and the
// web app manifest, and last the service worker (sw.js), which lists every
// file of the site under a build name made from their contents.
//
//   node build.mjs [--engine DIR] [--out DIR]
// DIR defaults: ../build-web (the engine) and ../build-web/site (the site).
import * as esbuild from 'esbuild';
import { createHash } from 'node:crypto';
import { gzipSync } from 'node:zlib';
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { BACKGROUND_COLOUR, THEME_COLOUR, iconPng, iconSvg } from './icons.mjs';
import { compileBook } from './src/openings/compile.js';
import { BOOK_FILE } from './src/openings/load.js';

const here = dirname(fileURLToPath(import.meta.url));
const option = (name, fallback) => {
  const index = process.argv.indexOf(name);
  return resolve(index > 0 ? process.argv[index + 1] : fallback);
};
const engineDir = option('--engine', join(here, '..', 'build-web'));
const out = option('--out', join(here, '..', 'build-web', 'site'));

const ENGINE_FILES = ['engine_worker.js', 'command_queue.js', 'morvane-engine.js', 'morvane-engine.wasm'];
const ENGINE_SCRIPTS = ['engine_worker.js', 'command_queue.js', 'morvane-engine.js'];
const TARGET = ['chrome100', 'firefox100', 'safari15'];
// The board's sprites, each with the id of the wrapper the board would fill
// by requesting the file. They go into index.html inline instead: a page
// opened from a file may request nothing, and a board without its sprites
// shows no pieces.
const BOARD_SPRITES = [
  { file: 'pieces/standard.svg', id: 'cm-chessboard-sprite' },
  { file: 'extensions/markers/markers.svg', id: 'cm-chessboard-markers' },
  { file: 'extensions/arrows/arrows.svg', id: 'cm-chessboard-arrows' },
];
// The packages whose code or files end up in the site.
const SHIPPED = [
  { name: 'cm-chessboard', what: 'the board (code, marker and arrow sprites)' },
  { name: 'chess.js', what: 'the rules, SAN, FEN and PGN' },
  { name: '@mliebelt/pgn-parser', what: 'the PGN grammar of a loaded game' },
  { name: 'esbuild', what: 'the bundler, whose small module helpers are in app.js' },
];

const missing = ENGINE_FILES.filter((file) => !existsSync(join(engineDir, file)));
if (missing.length > 0) {
  console.error(`build: ${missing.join(', ')} missing in ${engineDir}: build the engine first (make web)`);
  process.exit(1);
}

rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });

await esbuild.build({
  entryPoints: [
    { in: join(here, 'src', 'main.js'), out: 'app' },
    { in: join(here, 'src', 'style.css'), out: 'app' },
  ],
  outdir: out,
  bundle: true,
  format: 'iife', // a classic script: module scripts do not load from a file
  target: TARGET,
  minify: true,
  legalComments: 'none', // the notices are in THIRD-PARTY-LICENSES.txt
  // The version a review names, as `morvane version` says it.
  define: { __MORVANE_VERSION__: JSON.stringify(`morvane ${readFileSync(join(here, '..', 'VERSION'), 'utf8').trim()}`) },
  logLevel: 'warning',
});

const boardAssets = join(here, 'node_modules', 'cm-chessboard', 'assets');
const sprites = BOARD_SPRITES.map(({ file, id }) =>
  `<div id="${id}" class="board-sprite" aria-hidden="true">${readFileSync(join(boardAssets, file), 'utf8')}</div>`);
const page = readFileSync(join(here, 'index.html'), 'utf8');
if (!page.includes('<!-- board sprites -->')) throw new Error('index.html has no <!-- board sprites --> mark');
writeFileSync(join(out, 'index.html'), page.replace('<!-- board sprites -->', sprites.join('\n')));
// The engine's files; its scripts (the worker and command queue of ours,
// and emscripten's loader of the WebAssembly) go minified, the WebAssembly
// as it is (their top-level names stay: the worker loads the queue and the
// loader by importScripts and uses their CommandQueue and module factory).
mkdirSync(join(out, 'engine'), { recursive: true });
for (const file of ENGINE_FILES) {
  const from = join(engineDir, file);
  const to = join(out, 'engine', file);
  if (!ENGINE_SCRIPTS.includes(file)) {
    cpSync(from, to);
    continue;
  }
  const minified = await esbuild.transform(readFileSync(from, 'utf8'), { minify: true, target: TARGET, legalComments: 'none' });
  writeFileSync(to, minified.code);
}

const notices = [
  'Third-party software in this site',
  '==================================',
  '',
  'The Morvane page bundles the packages below into app.js and app.css and',
  'ships some of their files. Their licences follow.',
  '',
];
for (const { name, what } of SHIPPED) {
  const dir = join(here, 'node_modules', name);
  const pkg = JSON.parse(readFileSync(join(dir, 'package.json'), 'utf8'));
  notices.push('-'.repeat(72), `${name} ${pkg.version} (${pkg.license}): ${what}`, '-'.repeat(72), '');
  const licence = ['LICENSE', 'LICENSE.md', 'LICENSE.txt'].find((file) => existsSync(join(dir, file)));
  notices.push(readFileSync(join(dir, licence), 'utf8').trim(), '');
}
notices.push(
  '-'.repeat(72),
  'Chess pieces (in index.html, from cm-chessboard)',
  '-'.repeat(72),
  '',
  'The pieces are copies from Wikimedia Commons',
  '(https://commons.wikimedia.org/wiki/Category:SVG_chess_pieces/Standard),',
  'by Cburnett and Rfc1394, modified by shaack for cm-chessboard.',
  'Licence: Creative Commons Attribution-ShareAlike 3.0 Unported (CC BY-SA 3.0),',
  'https://creativecommons.org/licenses/by-sa/3.0/',
  '',
);

// The named openings: the lists in data/openings compiled into the book's
// compact form and gzipped (the page unpacks it with DecompressionStream).
const OPENINGS = join(here, 'data', 'openings');
const openingFiles = readdirSync(OPENINGS).filter((file) => file.endsWith('.tsv')).sort()
  .map((file) => ({ name: file, text: readFileSync(join(OPENINGS, file), 'utf8') }));
writeFileSync(join(out, BOOK_FILE), gzipSync(compileBook(openingFiles), { level: 9 }));
notices.push(
  '-'.repeat(72),
  `The opening names (${BOOK_FILE}, from web/data/openings)`,
  '-'.repeat(72),
  '',
  'From the public chess-openings data set (lichess-org/chess-openings),',
  'dedicated to the public domain under CC0 1.0 Universal,',
  'https://creativecommons.org/publicdomain/zero/1.0/legalcode',
  '',
);
writeFileSync(join(out, 'THIRD-PARTY-LICENSES.txt'), notices.join('\n'));

// The icons: the SVG for the tab, PNGs in the sizes that installing the
// page and a phone's home screen ask for, and a maskable one whose pawn
// stays inside any mask.
mkdirSync(join(out, 'icons'), { recursive: true });
writeFileSync(join(out, 'icons', 'icon.svg'), iconSvg());
const ICONS = [
  { file: 'icon-192.png', size: 192, purpose: 'any' },
  { file: 'icon-512.png', size: 512, purpose: 'any' },
  { file: 'icon-maskable-512.png', size: 512, purpose: 'maskable', scale: 0.72 },
  { file: 'apple-touch-icon.png', size: 180 },
];
for (const { file, size, scale } of ICONS) writeFileSync(join(out, 'icons', file), iconPng(size, scale));
const manifest = {
  name: 'Morvane \u2014 play and analyse',
  short_name: 'Morvane',
  description: 'Play chess against the Morvane engine and analyse games, in the browser, online or offline.',
  id: './',
  start_url: './',
  scope: './',
  display: 'standalone',
  background_color: BACKGROUND_COLOUR,
  theme_color: THEME_COLOUR,
  icons: [
    { src: 'icons/icon.svg', sizes: 'any', type: 'image/svg+xml', purpose: 'any' },
    ...ICONS.filter((icon) => icon.purpose)
      .map(({ file, size, purpose }) => ({ src: `icons/${file}`, sizes: `${size}x${size}`, type: 'image/png', purpose })),
  ],
};
writeFileSync(join(out, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// The service worker, last: it names every other file, and the build by
// their contents, so that any change makes a new worker and a new cache.
const files = listFiles(out).sort();
const hash = createHash('sha256');
for (const file of files) hash.update(file).update('\0').update(readFileSync(join(out, file)));
const build = hash.digest('hex').slice(0, 16);
const worker = `const BUILD = '${build}';\nconst FILES = ${JSON.stringify(['./', ...files])};\n` +
  readFileSync(join(here, 'service_worker.js'), 'utf8').replace(/^\/\* global .*\n/, '');
writeFileSync(join(out, 'sw.js'), worker);
console.log(`build: the site is in ${out} (build ${build})`);

function listFiles(dir) {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => relative(dir, join(entry.parentPath ?? entry.path, entry.name)).split('\\').join('/'));
}
