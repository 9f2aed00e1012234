// The page's opening names and its import of games in a real browser
// (Debian's Chromium through playwright-core), against the site that `make
// web-site` builds, served by tools/web/serve.py, with the import's sites
// replaced by the stand-in of import_fake.mjs on 127.0.0.1 (the page takes
// their addresses from its query, which it honours only on 127.0.0.1):
// nothing goes to the internet. Any page error or console error that the
// scenario does not cause on purpose fails a test.
//
//   node --test tests/web/page_data_test.mjs      (after make web-site)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { root, TEST, launch, startServer, openPage, closePage, engineReady, shownMoves, moveCount } from './browser.mjs';
import { serveFake, LICHESS_GAME } from './import_fake.mjs';

const SITE = join(root, 'build-web', 'site');
// What a failed request leaves in the console, on purpose here.
const REQUEST_ERRORS = [/Failed to load resource/, /net::ERR_/];

let browser;
const servers = [];
let url;
let fake;
const asked = [];

before(async () => {
  assert.ok(existsSync(join(SITE, 'index.html')), `no site in ${SITE}: make web-site`);
  url = (await startServer('python3', [join(root, 'tools', 'web', 'serve.py'), '--dir', SITE, '--port', '0', '--quiet'], servers)).url;
  fake = await serveFake(servers, asked);
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  for (const server of servers) server.kill();
});

const openingName = (page) => page.locator('#opening-name');

// In analysis the engine plays no move of its own into the game.
async function analyse(page) {
  await page.locator('.segmented label:has(input[value="analyse"])').click();
}

async function loadPgn(page, pgn) {
  await page.fill('#pgn-text', pgn);
  await page.click('#pgn-load');
}

test('the move list\'s header names the opening of the position looked at', TEST, async () => {
  const page = await openPage(browser, url);
  await analyse(page);
  await loadPgn(page, '1. Nf3 d6 2. e4 c5 3. d4 Nf6 4. Kd2');
  await moveCount(page, 7);
  // Reached by another move order, and kept past the book.
  await page.waitForSelector('#opening-name:text-is("B50 Sicilian Defense: Modern Variations, Anti-Qxd4 Move Order")');
  await page.click('#move-list button.move[data-ply="1"]');
  await page.waitForSelector('#opening-name:text-is("A04 Zukertort Opening")');
  await page.click('#first');
  await page.waitForSelector('#opening-name', { state: 'hidden' });
  assert.equal(await openingName(page).textContent(), '');
  // The names came after the board's first paint, not before it.
  const [painted, fetched] = await page.evaluate(() => [
    performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
    performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('/openings.tsv.gz'))?.startTime,
  ]);
  assert.ok(painted > 0 && fetched > painted, `first paint at ${painted} ms, the names asked at ${fetched} ms`);
  await closePage(page);
});

async function fetchImport(page, text, site) {
  await page.fill('#import-text', text);
  await page.selectOption('#import-site', site);
  await page.click('#import-fetch');
  await page.waitForSelector('#import-fetch:not([disabled])');
}

test('import: a lichess game link, a chess.com player\'s list and a pick load the game; each failure says why and changes nothing', TEST, async () => {
  const page = await openPage(browser, `${url}?lichess-api=${fake}/lichess&chesscom-api=${fake}/chesscom`,
    { expectedErrors: REQUEST_ERRORS });
  await engineReady(page);
  await analyse(page);
  assert.deepEqual(asked, [], 'nothing asked before the person asks');

  await fetchImport(page, `https://lichess.org/${LICHESS_GAME.id}/black`, 'chesscom');
  await moveCount(page, LICHESS_GAME.sans.length);
  assert.deepEqual(await shownMoves(page), LICHESS_GAME.sans);
  assert.match(await page.textContent('#import-message'), /fetched from lichess\.org/);
  assert.equal(await page.textContent('#io-message'), 'Game loaded.');
  assert.match(await openingName(page).textContent(), /^C\d\d Ruy Lopez/);

  await fetchImport(page, 'carol', 'chesscom');
  const items = page.locator('#import-games button');
  assert.equal(await items.count(), 20);
  assert.deepEqual(await items.first().locator('span').allTextContents(),
    ['carol (1514) \u2013 opponent14 (1414)', '\u00bd-\u00bd', '2026-12-15', '10+5']);
  await items.nth(1).click();  // 2026-12-14, the Najdorf
  await moveCount(page, 10);
  assert.equal(await items.nth(1).getAttribute('aria-current'), 'true', 'the picked game stands out');
  assert.equal((await shownMoves(page)).at(-1), 'a6');
  await page.waitForSelector('#opening-name:text-is("B90 Sicilian Defense: Najdorf Variation")');
  assert.equal(await page.isDisabled('#review-start'), false, 'ready for review');

  const failures = [
    { text: 'offline', site: 'lichess', says: /lichess\.org cannot be reached/ },
    { text: 'nobody', site: 'lichess', says: /lichess\.org has no player nobody/ },
    { text: 'busy', site: 'lichess', says: /refusing requests .*try again in 42 seconds/ },
    { text: 'garbage', site: 'chesscom', says: /answer of chess\.com could not be read/ },
    { text: 'https://www.chess.com/game/live/1', site: 'chesscom', says: /type the player's username/ },
  ];
  const moves = await shownMoves(page);
  for (const { text, site, says } of failures) {
    await fetchImport(page, text, site);
    assert.match(await page.textContent('#import-message'), says, text);
    assert.equal(await page.getAttribute('#import-message', 'data-kind'), 'error');
    assert.equal(await items.count(), 20, `${text}: the list stays`);
    assert.deepEqual(await shownMoves(page), moves, `${text}: the game stays`);
  }
  assert.ok(asked.every((path) => path.startsWith('/lichess/') || path.startsWith('/chesscom/')));
  await closePage(page);
});
