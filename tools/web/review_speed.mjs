// How long the page takes to review a game: the site that `make web-site`
// builds, served by serve.py, in headless Chromium; a PGN is loaded, the
// review runs at the given depth (default: the page's default), and the
// seconds from "Review game" to the summary are printed. A benchmark to
// run by hand, not a test.
//
//   node tools/web/review_speed.mjs [--depth N] [--runs N] [game.pgn]
// The game defaults to tests/review/forty.pgn (40 moves, 81 positions).
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const require = createRequire(join(root, 'web', 'package.json'));
const { chromium } = require('playwright-core');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const [, value] = args.splice(at, 2);
  return value;
};
const depth = option('--depth', null);
const runs = Number(option('--runs', '1'));
const pgn = readFileSync(args[0] || join(root, 'tests', 'review', 'forty.pgn'), 'utf8');

const server = spawn('python3', [join(root, 'tools', 'web', 'serve.py'), '--dir', join(root, 'build-web', 'site'), '--port', '0', '--quiet'],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((resolve) => server.stdout.once('data', (text) => resolve(String(text).trim().split(' ')[1])));
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--headless', '--no-sandbox', '--disable-gpu'] });
try {
  for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage();
    page.setDefaultTimeout(600000);
    await page.goto(url);
    await page.waitForSelector('#engine-status[data-state="idle"]');
    // Analysis mode with the analysis stopped: nothing but the review runs.
    await page.locator('input[name="mode"][value="analyse"]').check({ force: true });
    await page.fill('#pgn-text', pgn);
    await page.click('#pgn-load');
    if (await page.locator('#search-toggle', { hasText: 'Stop' }).count()) await page.click('#search-toggle');
    await page.waitForSelector('#engine-status[data-state="idle"]');
    if (depth) await page.selectOption('#review-depth', depth);
    const chosen = await page.inputValue('#review-depth');
    const positions = await page.locator('#move-list button.move').count() + 1;
    const start = Date.now();
    await page.click('#review-start');
    await page.waitForSelector('#review[data-state="done"]');
    const seconds = (Date.now() - start) / 1000;
    console.log(`depth ${chosen}: ${positions} positions in ${seconds.toFixed(1)} s`);
    await page.close();
  }
} finally {
  await browser.close();
  server.kill();
}
