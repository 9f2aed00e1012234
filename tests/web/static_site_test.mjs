// The site where people put it: a plain static server with no headers of
// its own (python3 -m http.server), as on any static host. The page's
// service worker isolates it after one reload and the engine plays; with
// the worker blocked, or opened from a file, the page is a working board
// that says why; offline after the first visit the page, the engine and
// the opening names still work; a new build replaces the cached one; the
// manifest makes it installable. Any page error or console error fails a test.
//
//   node --test tests/web/static_site_test.mjs     (the site of make web-site)
//   node tests/web/static_site_test.mjs SITE_DIR   (any copy of it, such as
//                                                   the web release unpacked)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  root, Chess, START_PLACEMENT, TEST, launch, servePlain, openPage, closePage, engineReady,
  clickSquare, drag, boardShows, shownMoves, shownFen, moveCount, playByClicks, waitUntil,
} from './browser.mjs';

const SITE = resolve(process.argv[2] || join(root, 'build-web', 'site'));

let browser;
const servers = [];
const temporary = [];
let url;

before(async () => {
  assert.ok(existsSync(join(SITE, 'index.html')) && existsSync(join(SITE, 'sw.js')), `no site in ${SITE}: make web-site`);
  url = await servePlain(SITE, servers);
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  for (const server of servers) server.kill();
  for (const dir of temporary) rmSync(dir, { recursive: true, force: true });
});

// A first visit: the page loads, its service worker installs, the page
// reloads once and is isolated, and the engine comes up. Returns the page
// and how many times it loaded.
async function firstVisit(siteUrl, options = {}) {
  const page = await openPage(browser, siteUrl, options);
  let loads = 1;
  page.on('load', () => { loads += 1; });
  await engineReady(page);
  assert.equal(await page.evaluate(() => crossOriginIsolated), true, 'isolated');
  assert.equal(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)), true, 'served by the worker');
  return { page, loads: () => loads };
}

test('a plain static server: the service worker isolates the page after one reload, and the engine plays', TEST, async () => {
  const { page, loads } = await firstVisit(url);
  assert.equal(loads(), 2, 'one reload');
  assert.match(await page.textContent('#engine-status'), /ready|searching/);
  assert.equal(await page.isVisible('#engine-problem'), false);
  await page.selectOption('#limit-time', '250');
  await playByClicks(page, 2);
  // Later visits are isolated from the start: no reload.
  await page.reload();
  await engineReady(page);
  assert.equal(loads(), 3);
  await closePage(page);
});

test('with the service worker blocked the page is a working board and says why the engine cannot run', TEST, async () => {
  const page = await openPage(browser, url, { contextOptions: { serviceWorkers: 'block' } });
  await page.waitForSelector('#engine-problem:not([hidden])');
  assert.match(await page.textContent('#engine-problem-text'), /engine cannot run here: .*service worker.* board works without it/);
  assert.equal(await page.isVisible('#engine-restart'), false, 'no restart that cannot help');
  await boardShows(page, START_PLACEMENT);
  // Both sides move, by click and by drag, in play mode as in analysis.
  await clickSquare(page, 'e2');
  await clickSquare(page, 'e4');
  await moveCount(page, 1);
  await drag(page, 'e7', 'e5');
  await moveCount(page, 2);
  await drag(page, 'g1', 'f3');
  await moveCount(page, 3);
  assert.deepEqual(await shownMoves(page), ['e4', 'e5', 'Nf3']);
  assert.match(await page.textContent('#game-status'), /^Black to move\./);
  await page.click('#take-back');
  await moveCount(page, 2);
  // FEN and PGN in and out, and a reload keeps the game.
  await page.fill('#pgn-text', '1. d4 d5 2. c4 *');
  await page.click('#pgn-load');
  await moveCount(page, 3);
  const fen = await shownFen(page);
  assert.equal(fen, new Chess('rnbqkbnr/ppp1pppp/8/3p4/2PP4/8/PP2PPPP/RNBQKBNR b KQkq - 0 2').fen());
  await page.click('#pgn-copy');
  assert.match(await page.inputValue('#pgn-text'), /1\. d4 d5 2\. c4/);
  await page.reload();
  await page.waitForSelector('#engine-problem:not([hidden])');
  assert.equal(await shownFen(page), fen);
  await boardShows(page, fen.split(' ')[0]);
  // The analysis mode's terms still come: they need no isolation.
  await page.locator('.segmented label:has(input[value="analyse"])').click();
  await page.waitForSelector(`#eval-terms[data-fen="${fen}"] .total-white`);
  await closePage(page);
});

test('opened from a file, the page is a board with its pieces that says why the engine cannot run', TEST, async () => {
  const page = await openPage(browser, pathToFileURL(join(SITE, 'index.html')).href);
  await page.waitForSelector('#engine-problem:not([hidden])');
  assert.match(await page.textContent('#engine-problem-text'), /opened from a file/);
  // The pieces are drawn from the sprite inside the page: a file may fetch nothing.
  await boardShows(page, START_PLACEMENT);
  const pieceWidth = await page.evaluate(() => document.querySelector('#board .pieces use').getBBox().width);
  assert.ok(pieceWidth > 0, 'the pieces are drawn');
  await clickSquare(page, 'e2');
  await clickSquare(page, 'e4');
  await drag(page, 'e7', 'e5');
  await moveCount(page, 2);
  await page.locator('.segmented label:has(input[value="analyse"])').click();
  assert.match(await page.textContent('#eval-terms .terms-missing'), /opened from a file/);
  await closePage(page);
});

test('offline after the first visit, the page and the engine work', TEST, async () => {
  // A server of its own, ended once the page is cached: nothing can come
  // from the network behind the browser's offline mode.
  const siteUrl = await servePlain(SITE, servers);
  const server = servers.at(-1);
  const { page } = await firstVisit(siteUrl);
  // The whole site is in the cache once the worker is active.
  await waitUntil(page, () => caches.keys().then((names) => names.some((name) => name.startsWith('morvane-site-'))));
  await page.context().setOffline(true);
  server.kill();
  await new Promise((done) => server.once('exit', done));
  await page.reload();
  await engineReady(page);
  await page.locator('.segmented label:has(input[value="analyse"])').click();
  await page.waitForFunction(() => Number((/depth (\d+)/.exec(document.querySelector('#analysis-depth').textContent) || [])[1]) >= 4);
  await page.waitForSelector('#eval-terms .total-white');
  // The opening names come from the cache too.
  await page.fill('#pgn-text', '1. e4 c5 2. Nf3 d6 3. d4');
  await page.click('#pgn-load');
  await page.waitForSelector('#opening-name:text-is("B50 Sicilian Defense")');
  await closePage(page);
});

// The site copied, its bundle changed as a new build changes it, and the
// worker's build name with it (as web/build.mjs names builds). The server
// tells changes by the modification time, in whole seconds: the new files
// are dated a few seconds on.
function newBuild(dir, mark) {
  const app = join(dir, 'app.js');
  writeFileSync(app, readFileSync(app, 'utf8') + `\ndocument.documentElement.dataset.build = '${mark}';\n`);
  const worker = join(dir, 'sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(/^const BUILD = '[^']*';/m, `const BUILD = '${mark}';`));
  const later = new Date(Date.now() + 5000);
  for (const file of [app, worker]) utimesSync(file, later, later);
}

test('a new build served to a page that has the old one cached runs after one reload, and replaces the cache', TEST, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'morvane-site-'));
  temporary.push(dir);
  cpSync(SITE, dir, { recursive: true });
  const siteUrl = await servePlain(dir, servers);
  const { page } = await firstVisit(siteUrl);
  const oldCaches = await page.evaluate(() => caches.keys());
  newBuild(dir, 'second');
  await page.reload();
  await engineReady(page);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.build), 'second', 'the new bundle runs');
  // The new worker comes with the browser's next check of sw.js, a moment
  // after the page, and replaces the old build's cache.
  await waitUntil(page, () => caches.keys().then((names) => names.length === 1 && names[0] === 'morvane-site-second'));
  assert.notDeepEqual(oldCaches, ['morvane-site-second']);
  // And offline it is the new build that the cache holds.
  await page.context().setOffline(true);
  await page.reload();
  await engineReady(page);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.build), 'second');
  await closePage(page);
});

test('the manifest parses without errors in Chromium, and its icons load', TEST, async () => {
  const page = await openPage(browser, url);
  await engineReady(page);
  const session = await page.context().newCDPSession(page);
  const { errors, data } = await session.send('Page.getAppManifest');
  assert.deepEqual(errors, [], 'no manifest errors');
  assert.ok(data, 'a manifest');
  const manifest = JSON.parse(data);
  assert.equal(manifest.display, 'standalone');
  // What Chromium wants before it offers to install, bar what a test
  // browser's private window cannot give.
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.filter((error) => error.errorId !== 'in-incognito'), []);
  const sizes = manifest.icons.map((icon) => icon.sizes);
  assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), `icons of 192 and 512 pixels: ${sizes}`);
  const loaded = await page.evaluate((icons) => Promise.all(icons.map((icon) => new Promise((done) => {
    const image = new Image();
    image.onload = () => done({ src: icon.src, width: image.naturalWidth, sizes: icon.sizes });
    image.onerror = () => done({ src: icon.src, width: 0, sizes: icon.sizes });
    image.src = icon.src;
  }))), manifest.icons);
  for (const icon of loaded) {
    assert.ok(icon.width > 0, `${icon.src} loads`);
    if (icon.sizes !== 'any') assert.equal(`${icon.width}x${icon.width}`, icon.sizes, icon.src);
  }
  await closePage(page);
});
