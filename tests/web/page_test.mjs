// The page in a real browser: Debian's Chromium, headless, driven through
// playwright-core as a person would use the page (clicks, drags, typing),
// against the site that `make web-site` builds, served by tools/web/serve.py
// (as `make web-serve` does: with the isolation headers) on a free loopback
// port. Any page error or console error fails a test. Leaves a screenshot
// in build-web/test-artifacts. The plain static host, offline use and the
// installable app are in static_site_test.mjs.
//
//   node --test tests/web/page_test.mjs      (after make web-site)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import {
  root, Chess, START_PLACEMENT, LONG, TEST, STALL_MS, launch, workerProcessorMilliseconds, startServer, openPage, closePage, engineReady,
  clickSquare, drag, boardShows, shownMoves, shownFen, replay, playByClicks, waitUntil,
} from './browser.mjs';

const SITE = join(root, 'build-web', 'site');
const ARTIFACTS = join(root, 'build-web', 'test-artifacts');
const KIWIPETE = 'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1';

let browser;
const servers = [];
let url;

// Serves the site with tools/web/serve.py; resolves with its URL.
async function serve(...options) {
  const server = await startServer('python3', [join(root, 'tools', 'web', 'serve.py'), '--dir', SITE, '--port', '0', '--quiet', ...options], servers);
  return server.url;
}

before(async () => {
  assert.ok(existsSync(join(SITE, 'index.html')), `no site in ${SITE}: make web-site`);
  url = await serve();
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  for (const server of servers) server.kill();
});

// A fresh visitor (empty storage) on the page, the engine loaded unless
// told otherwise.
async function open(options = {}) {
  const page = await openPage(browser, options.url || url, options);
  if (options.engine !== false) await engineReady(page);
  return page;
}

async function chooseMode(page, mode) {
  await page.locator(`.segmented label:has(input[value="${mode}"])`).click();
}

// A fresh page analysing after one move by clicks.
async function analyseAfter(from, to) {
  const page = await open();
  await chooseMode(page, 'analyse');
  await clickSquare(page, from);
  await clickSquare(page, to);
  return page;
}

test('a short game by clicks: the engine answers every move, and the board follows the rules', TEST, async () => {
  const page = await open();
  await page.selectOption('#limit-time', '250');
  await playByClicks(page, 3);
  await closePage(page);
});

test('an illegal drag snaps back and changes nothing; a legal one moves', TEST, async () => {
  const page = await open();
  for (const [from, to] of [['e2', 'e5'], ['g1', 'g3'], ['e7', 'e5'], ['a1', 'a3']]) {
    await drag(page, from, to);
    await boardShows(page, START_PLACEMENT);
    assert.deepEqual(await shownMoves(page), [], `${from}-${to}`);
  }
  await drag(page, 'e2', 'e4');
  await page.waitForFunction(() => document.querySelectorAll('#move-list button.move').length >= 1);
  assert.equal((await shownMoves(page))[0], 'e4');
  await closePage(page);
});

test('a pawn reaching the last rank asks for the piece, and becomes it', TEST, async () => {
  const page = await open();
  await chooseMode(page, 'analyse');
  await page.fill('#fen-input', '8/P6k/8/8/8/8/8/K7 w - - 0 1');
  await page.click('#fen-load');
  await boardShows(page, '8/P6k/8/8/8/8/8/K7');
  await clickSquare(page, 'a7');
  await clickSquare(page, 'a8');
  const knight = page.locator('.promotion-dialog-button[data-piece="wn"]');
  await knight.waitFor();
  const box = await knight.boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => document.querySelectorAll('#move-list button.move').length === 1);
  assert.deepEqual(await shownMoves(page), ['a8=N']);
  await boardShows(page, 'N7/7k/8/8/8/8/8/K7');
  await closePage(page);
});

test('analysis reaches depth 8 with a line in SAN, the best move as an arrow and the score plotted', TEST, async () => {
  const page = await analyseAfter('e2', 'e4');
  await page.waitForFunction(() => Number((/depth (\d+)/.exec(document.querySelector('#analysis-depth').textContent) || [])[1]) >= 8, null, { timeout: LONG });
  // One look at the panel and the board, as the analysis goes on meanwhile.
  const seen = await page.evaluate(() => ({
    fen: document.querySelector('#fen-input').value,
    line: document.querySelector('#analysis-line').textContent,
    arrow: document.querySelector('#board .arrow-best')?.getAttribute('data-arrow'),
  }));
  assert.match(seen.line, /^1\u2026 /, 'numbered from Black\'s first move');
  const line = seen.line.split(' ').filter((word) => !/^\d+(\.|\u2026)$/.test(word));
  assert.ok(line.length >= 4, `a line: ${seen.line}`);
  const played = replay(line, seen.fen).history({ verbose: true });
  assert.equal(seen.arrow, played[0].from + played[0].to, 'the arrow is the line\'s first move');
  assert.match(await page.textContent('#eval-bar-label'), /^[+\u2212]?\d|^#/);
  assert.equal(await page.locator('#eval-plot polyline').count(), 1);
  // The evaluation terms of the position on the board: the WebAssembly
  // engine's own trace, the same table as the native tool's.
  await page.waitForSelector(`#eval-terms[data-fen="${seen.fen}"]`, { state: 'visible' });
  const shown = await page.evaluate(() => ({
    rows: [...document.querySelectorAll('#eval-terms tbody tr')].map((row) =>
      [row.dataset.term, ...[...row.cells].slice(1).map((cell) => Number(cell.textContent.replace('\u2212', '-')))]),
    total: Number(document.querySelector('#eval-terms .total-white').textContent.replace('\u2212', '-')),
  }));
  const native = JSON.parse(execFileSync(join(root, 'build', 'morvane-tools'), ['eval', '--json', seen.fen]).toString());
  assert.deepEqual(shown.rows, native.terms.map((t) => [t.term, t.white, t.black, t.balance]));
  assert.equal(shown.total, native.total_white);
  assert.equal(shown.rows.reduce((sum, row) => sum + row[3], 0), shown.total, 'the rows sum to the total');
  mkdirSync(ARTIFACTS, { recursive: true });
  await page.screenshot({ path: join(ARTIFACTS, 'page.png') });
  await closePage(page);
});

test('stop ends an infinite analysis within half a second', TEST, async () => {
  const page = await open();
  await chooseMode(page, 'analyse');
  await page.fill('#fen-input', KIWIPETE);
  await page.click('#fen-load');
  await page.waitForFunction(() => Number((/depth (\d+)/.exec(document.querySelector('#analysis-depth').textContent) || [])[1]) >= 5, null, { timeout: LONG });
  await page.waitForTimeout(1000);
  await page.evaluate(() => {
    const button = document.querySelector('#search-toggle');
    button.addEventListener('click', () => { window.clickedAt = performance.now(); }, { capture: true });
    const state = document.querySelector('#analysis-state');
    new MutationObserver(() => {
      if (state.dataset.state === 'stopped' && !window.stoppedAt) window.stoppedAt = performance.now();
    }).observe(state, { attributes: true });
  });
  assert.equal(await page.textContent('#search-toggle'), 'Stop');
  // The click from inside the page: the engine's time is counted from
  // here, and a click from outside first waits for the button to settle.
  const used = workerProcessorMilliseconds();
  await page.evaluate(() => document.querySelector('#search-toggle').click());
  await page.waitForFunction(() => window.stoppedAt);
  const cost = workerProcessorMilliseconds() - used;
  const latency = await page.evaluate(() => window.stoppedAt - window.clickedAt);
  console.log(`stop: the analysis stopped ${latency.toFixed(1)} ms after the click, for ${cost} ms of processor time`);
  // Under half a second of the engine's processor time, as the wall clock
  // shows on a machine to itself; on a shared one the wall clock only has
  // to rule out a stall.
  assert.ok(cost < 500, `stopped after ${cost} ms of processor time`);
  assert.ok(latency < STALL_MS, `stopped after ${latency.toFixed(1)} ms`);
  const depth = await page.textContent('#analysis-depth');
  await page.waitForTimeout(1000);
  assert.equal(await page.textContent('#analysis-depth'), depth, 'nothing more arrives');
  assert.equal(await page.textContent('#search-toggle'), 'Analyse');
  assert.equal(await page.getAttribute('#engine-status', 'data-state'), 'idle');
  await closePage(page);
});

test('a malformed or illegal FEN or PGN shows why and leaves the board as it was', TEST, async () => {
  const page = await analyseAfter('d2', 'd4');
  await page.waitForFunction(() => document.querySelectorAll('#move-list button.move').length === 1);
  const placement = 'rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR';
  await boardShows(page, placement);
  const cases = [
    { field: '#fen-input', button: '#fen-load', text: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1', says: /Not a valid FEN/ },
    { field: '#fen-input', button: '#fen-load', text: 'hello', says: /Not a valid FEN/ },
    { field: '#fen-input', button: '#fen-load', text: '4k3/8/8/8/8/8/4R3/4K3 w - - 0 1', says: /not to move is in check/ },
    { field: '#pgn-text', button: '#pgn-load', text: '1. e4 e5 2. Ke3 Nc6', says: /Ke3 is not a legal move/ },
    { field: '#pgn-text', button: '#pgn-load', text: '[Event "x"\n1. e4 {', says: /Not a valid PGN/ },
  ];
  for (const { field, button, text, says } of cases) {
    await page.fill(field, text);
    await page.click(button);
    await page.waitForSelector('#io-message[data-kind="error"]:not([hidden])');
    assert.match(await page.textContent('#io-message'), says, text);
    await boardShows(page, placement);
    assert.deepEqual(await shownMoves(page), ['d4'], text);
  }
  await page.fill('#pgn-text', '1. e4 e5 2. Nf3 Nc6 *');
  await page.click('#pgn-load');
  await page.waitForSelector('#io-message[data-kind="ok"]');
  assert.deepEqual(await shownMoves(page), ['e4', 'e5', 'Nf3', 'Nc6']);
  await boardShows(page, 'r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R');
  await closePage(page);
});

test('a reload keeps the game, the mode and the board\'s side', TEST, async () => {
  const page = await open();
  await page.selectOption('#human', 'b');
  await page.waitForFunction(() => document.querySelectorAll('#move-list button.move').length === 1);
  await page.waitForSelector('#game-status:text-is("Your move.")');
  const fen = await shownFen(page);
  const [reply] = new Chess(fen).moves({ verbose: true });
  await clickSquare(page, reply.from);
  await clickSquare(page, reply.to);
  await page.waitForFunction(() => document.querySelectorAll('#move-list button.move').length === 3);
  await page.waitForSelector('#game-status:text-is("Your move.")');
  await page.click('#previous');
  const moves = await shownMoves(page);
  const shown = await shownFen(page);
  await page.reload();
  await engineReady(page);
  assert.deepEqual(await shownMoves(page), moves);
  assert.equal(await shownFen(page), shown);
  assert.equal(await page.inputValue('#human'), 'b');
  assert.equal(await page.getAttribute('body', 'data-orientation'), 'b');
  assert.match(await page.textContent('#game-status'), /Looking at move 2 of 3/);
  await boardShows(page, shown.split(' ')[0]);
  await closePage(page);
});

test('served with the isolation headers the page is isolated at once, and still installs its service worker', TEST, async () => {
  const page = await open({ engine: false });
  let loads = 0;
  page.on('load', () => { loads += 1; });
  await engineReady(page);
  assert.equal(await page.evaluate(() => crossOriginIsolated), true);
  // The worker is for offline use here: it becomes active, and the page
  // does not reload for it.
  await waitUntil(page, () => navigator.serviceWorker.getRegistration().then((r) => Boolean(r && r.active)));
  await page.waitForTimeout(1000);
  assert.equal(loads, 0, 'no reload');
  await closePage(page);
});

test('an engine that fails to load says so, and the restart button brings it back', TEST, async () => {
  const blocked = '**/engine/morvane-engine.wasm';
  // The blocked download is the one console error this scenario causes.
  const page = await open({
    engine: false, route: (context) => context.route(blocked, (route) => route.abort()),
    expectedErrors: [/Failed to load resource: net::ERR_FAILED/],
  });
  await page.waitForSelector('#engine-problem:not([hidden])');
  const problem = await page.textContent('#engine-problem-text');
  console.log(`engine load failure: ${problem}`);
  assert.match(problem, /engine could not be/);
  await page.context().unroute(blocked);
  await page.click('#engine-restart');
  await engineReady(page);
  assert.equal(await page.isVisible('#engine-problem'), false);
  await chooseMode(page, 'analyse');
  await page.waitForFunction(() => /depth \d/.test(document.querySelector('#analysis-depth').textContent));
  await closePage(page);
});
