// Bundles morvane-review into one script that needs only node 20: the tool,
// the review and PGN modules it shares with the page, chess.js, the PGN
// parser and the named openings, with the notices of what it bundles at its
// head.
//
//   node tools/review/build.mjs [--out FILE]      (default build/morvane-review)
import { chmodSync, existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { compileBook } from '../../web/src/openings/compile.js';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const webModules = join(root, 'web', 'node_modules');
const index = process.argv.indexOf('--out');
const out = resolve(index > 0 ? process.argv[index + 1] : join(root, 'build', 'morvane-review'));
if (!existsSync(join(webModules, 'esbuild'))) {
  console.error(`build: no esbuild in ${webModules}: run npm ci in web/ first`);
  process.exit(1);
}
const esbuild = createRequire(join(webModules, 'x.js'))('esbuild');

// The packages whose code ends up in the script.
const SHIPPED = [
  { name: 'chess.js', what: 'the rules and SAN' },
  { name: '@mliebelt/pgn-parser', what: 'the PGN grammar' },
  { name: 'esbuild', what: 'the bundler, whose small module helpers are in this script' },
];
const notices = ['Third-party software in this script; their licences follow.', ''];
for (const { name, what } of SHIPPED) {
  const dir = join(webModules, name);
  const pkg = JSON.parse(readFileSync(join(dir, 'package.json'), 'utf8'));
  const licence = ['LICENSE', 'LICENSE.md', 'LICENSE.txt'].find((file) => existsSync(join(dir, file)));
  notices.push(`${name} ${pkg.version} (${pkg.license}): ${what}`, '', readFileSync(join(dir, licence), 'utf8').trim(), '');
}

// The named openings, compiled into the book's compact text, which the
// script carries as a string (see web/src/openings/book.js).
const openingsDir = join(root, 'web', 'data', 'openings');
const openings = compileBook(readdirSync(openingsDir).filter((file) => file.endsWith('.tsv')).sort()
  .map((file) => ({ name: file, text: readFileSync(join(openingsDir, file), 'utf8') })));
notices.push('The opening names: the chess-openings data set (lichess-org/chess-openings), CC0 1.0 (public domain).', '');

const banner = `#!/usr/bin/env node\n/*\n${notices.join('\n').replace(/\*\//g, '* /')}\n*/`;

mkdirSync(dirname(out), { recursive: true });
await esbuild.build({
  entryPoints: [join(here, 'main.js')],
  outfile: out,
  bundle: true,
  platform: 'node',
  format: 'cjs', // an extensionless script runs as CommonJS
  target: 'node20',
  banner: { js: banner },
  legalComments: 'none', // the notices are in the banner
  define: { __MORVANE_OPENINGS__: JSON.stringify(openings) },
  logLevel: 'warning',
});
chmodSync(out, 0o755);
console.log(`build: ${out}`);
