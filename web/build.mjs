// Builds the static site: the page's modules and styles bundled by
// esbuild, the board's piece and marker sprites, the engine's files from
// `make web`, and the licence notices of everything shipped.
//
//   node build.mjs [--engine DIR] [--out DIR]
// DIR defaults: ../build-web (the engine) and ../build-web/site (the site).
import * as esbuild from 'esbuild';
import { cpSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const option = (name, fallback) => {
  const index = process.argv.indexOf(name);
  return resolve(index > 0 ? process.argv[index + 1] : fallback);
};
const engineDir = option('--engine', join(here, '..', 'build-web'));
const out = option('--out', join(here, '..', 'build-web', 'site'));

const ENGINE_FILES = ['engine_worker.js', 'command_queue.js', 'morvane-engine.js', 'morvane-engine.wasm'];
const BOARD_ASSETS = ['pieces/standard.svg', 'extensions/arrows/arrows.svg', 'extensions/markers/markers.svg'];
// The packages whose code or files end up in the site.
const SHIPPED = [
  { name: 'cm-chessboard', what: 'the board (code, marker and arrow sprites)' },
  { name: 'chess.js', what: 'the rules, SAN, FEN and PGN' },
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
  format: 'esm',
  target: ['chrome100', 'firefox100', 'safari15'],
  minify: true,
  legalComments: 'none', // the notices are in THIRD-PARTY-LICENSES.txt
  // The version a review names, as `morvane version` says it.
  define: { __MORVANE_VERSION__: JSON.stringify(`morvane ${readFileSync(join(here, '..', 'VERSION'), 'utf8').trim()}`) },
  logLevel: 'warning',
});

cpSync(join(here, 'index.html'), join(out, 'index.html'));
for (const file of ENGINE_FILES) cpSync(join(engineDir, file), join(out, 'engine', file));
const boardAssets = join(here, 'node_modules', 'cm-chessboard', 'assets');
for (const file of BOARD_ASSETS) cpSync(join(boardAssets, file), join(out, 'assets', file));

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
  'Chess pieces (assets/pieces/standard.svg, from cm-chessboard)',
  '-'.repeat(72),
  '',
  'The pieces are copies from Wikimedia Commons',
  '(https://commons.wikimedia.org/wiki/Category:SVG_chess_pieces/Standard),',
  'by Cburnett and Rfc1394, modified by shaack for cm-chessboard.',
  'Licence: Creative Commons Attribution-ShareAlike 3.0 Unported (CC BY-SA 3.0),',
  'https://creativecommons.org/licenses/by-sa/3.0/',
  '',
);
writeFileSync(join(out, 'THIRD-PARTY-LICENSES.txt'), notices.join('\n'));
console.log(`build: the site is in ${out}`);
