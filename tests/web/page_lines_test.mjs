// The analysis's several lines in a real browser, driven as a person would
// use the page (the lines chosen in the analysis panel, a click on a move of
// a line), against the site that `make web-site` builds, served by
// tools/web/serve.py. The page's talk with its engine is watched from the
// test: every command line written to the engine's input and every line
// it answered. A reload starts the engine afresh, with an empty table, so
// that what the page shows can be checked against the native engine's
// reply to the same commands (the nps figures aside, which follow the clock).
//
//   node --test tests/web/page_lines_test.mjs      (after make build web-site)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import {
  root, Chess, TEST, launch, startServer, openPage, closePage, engineReady, boardShows, shownMoves, shownFen,
} from './browser.mjs';
import { formatScore, whiteScore } from '../../web/src/score.js';
import { numberedLine } from '../../web/src/analysis_panel.js';
import { parseLine } from '../../web/src/uci.js';

const SITE = join(root, 'build-web', 'site');
const ENGINE = join(root, 'build', 'morvane');
// Black to move after 1. e4 e5 2. Nf3 Nc6 3. Bc4: the scores the page
// shows are turned to White's side, and the lines start at "3…".
const ITALIAN = 'r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3';

let browser;
let url;
const servers = [];

before(async () => {
  assert.ok(existsSync(join(SITE, 'index.html')), `no site in ${SITE}: make web-site`);
  assert.ok(existsSync(ENGINE), `no ${ENGINE}: make build`);
  ({ url } = await startServer('python3', [join(root, 'tools', 'web', 'serve.py'), '--dir', SITE, '--port', '0', '--quiet'], servers));
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  for (const server of servers) server.kill();
});

// Before any of the page's scripts: the lines the page writes to the
// engine's command queue (as UTF-8, through TextEncoder) and the lines the
// engine's worker posts back, in window.engineSent and window.engineReplies.
function watchEngine() {
  window.engineSent = [];
  window.engineReplies = [];
  const encode = TextEncoder.prototype.encode;
  TextEncoder.prototype.encode = function (text) {
    if (typeof text === 'string' && text.endsWith('\n')) window.engineSent.push(text.slice(0, -1));
    return encode.call(this, text);
  };
  const decoder = new TextDecoder();
  const PageWorker = window.Worker;
  window.Worker = class extends PageWorker {
    set onmessage(handler) {
      super.onmessage = (event) => {
        if (event.data && event.data.fd === 1) window.engineReplies.push(decoder.decode(event.data.bytes).replace(/\n$/, ''));
        handler(event);
      };
    }

    get onmessage() {
      return super.onmessage;
    }
  };
}

// A fresh visitor analysing ITALIAN with `lines` lines, then the page
// reloaded: the engine starts afresh on it.
async function analyseAfresh(lines) {
  const page = await openPage(browser, url, { route: (context) => context.addInitScript(watchEngine) });
  await engineReady(page);
  await page.locator('.segmented label:has(input[value="analyse"])').click();
  await page.fill('#fen-input', ITALIAN);
  await page.click('#fen-load');
  await page.selectOption('#analysis-lines', String(lines));
  await page.reload();
  await engineReady(page);
  assert.equal(await page.inputValue('#analysis-lines'), String(lines), 'the lines are kept across the reload');
  return page;
}

const sent = (page) => page.evaluate(() => window.engineSent.slice());
const replies = (page) => page.evaluate(() => window.engineReplies.slice());
const waitForDepth = (page, depth) => page.waitForFunction(
  (n) => Number((/depth (\d+)/.exec(document.querySelector('#analysis-depth').textContent) || [])[1]) >= n, depth);

// The scored info lines of replies up to a depth, without their nps figures.
function scoredUpTo(lines, depth) {
  return lines.filter((line) => {
    const record = parseLine(line);
    return record.kind === 'info' && record.score && record.depth <= depth;
  }).map((line) => line.replace(/ nps \d+/, ''));
}

// The native engine's replies to the page's commands since it started,
// searched to a depth rather than without end.
function nativeReplies(commands, depth) {
  const input = commands.filter((line) => line !== 'stop').map((line) => (line === 'go infinite' ? `go depth ${depth}` : line));
  return execFileSync(ENGINE, { input: input.join('\n') + '\n' }).toString().trim().split('\n');
}

test('three lines at once: each line\'s score, depth and SAN as the engine\'s own at that depth, an arrow each; a move of the second walks there', TEST, async () => {
  const page = await analyseAfresh(3);
  await waitForDepth(page, 7);
  await page.click('#search-toggle');
  await page.waitForSelector('#analysis-state[data-state="stopped"]');
  // The engine started with one line: the page said three before its search.
  const commands = await sent(page);
  assert.deepEqual(commands, ['uci', 'setoption name Hash value 32', 'isready', 'setoption name MultiPV value 3',
    `position fen ${ITALIAN}`, 'go infinite', 'stop']);

  // What the panel shows, a line each: the first in the head, the others
  // in rows under it.
  const shown = await page.evaluate(() => {
    const text = (element, selector) => element.querySelector(selector).textContent;
    const rows = [...document.querySelectorAll('#analysis-more li')];
    return [
      { score: text(document, '#analysis-score'), depth: text(document, '#analysis-depth'), line: text(document, '#analysis-line') },
      ...rows.map((row) => ({ score: text(row, '.line-score'), depth: text(row, '.line-depth'), line: text(row, '.line-moves') })),
    ];
  });
  assert.equal(shown.length, 3);
  const depths = shown.map(({ depth }) => Number(/depth (\d+)/.exec(depth)[1]));
  // The native engine's lines at each depth shown, by rank.
  const native = nativeReplies(commands, Math.max(...depths)).map(parseLine).filter((record) => record.kind === 'info' && record.score);
  const expected = depths.map((depth, index) => {
    const record = native.find((info) => info.depth === depth && info.multipv === index + 1);
    const sans = new Chess(ITALIAN);
    for (const move of record.pv) sans.move(move);
    return { score: formatScore(whiteScore(record.score, 'b')), line: numberedLine(sans.history(), ITALIAN), move: record.pv[0], seldepth: record.seldepth };
  });
  assert.deepEqual(shown.map(({ score, line }) => ({ score, line })), expected.map(({ score, line }) => ({ score, line })));
  assert.equal(shown[0].depth, `depth ${depths[0]}/${expected[0].seldepth}`);
  assert.match(shown[0].line, /^3\u2026 /, 'numbered from Black\'s third move');
  // The best line's arrow, and a fainter one for each other line.
  const arrows = await page.evaluate(() => ({
    best: [...document.querySelectorAll('#board .arrow-best')].map((arrow) => arrow.dataset.arrow),
    others: [...document.querySelectorAll('#board .arrow-other')].map((arrow) => arrow.dataset.arrow).sort(),
  }));
  assert.deepEqual(arrows, { best: [expected[0].move.slice(0, 4)], others: expected.slice(1).map(({ move }) => move.slice(0, 4)).sort() });

  // A click on the second line's second move: that line's two moves are
  // played from the position analysed.
  const second = native.find((info) => info.depth === depths[1] && info.multipv === 2).pv.slice(0, 2);
  await page.click('#analysis-more li[data-rank="2"] button.line-move[data-index="1"]');
  const walked = new Chess(ITALIAN);
  for (const move of second) walked.move(move);
  await page.waitForFunction((n) => document.querySelectorAll('#move-list button.move').length === n, 2);
  assert.deepEqual(await shownMoves(page), walked.history());
  assert.equal(await shownFen(page), walked.fen());
  await boardShows(page, walked.fen().split(' ')[0]);
  await closePage(page);
});

test('back to one line: the panel and the board show one, and the search is the one the page made before any', TEST, async () => {
  const depth = 6;
  const page = await analyseAfresh(1);
  await waitForDepth(page, depth);
  // With one line the engine hears what it always did: no MultiPV, and its
  // replies have no ranks; they are the native engine's own.
  const commands = await sent(page);
  assert.deepEqual(commands.slice(0, 5), ['uci', 'setoption name Hash value 32', 'isready', `position fen ${ITALIAN}`, 'go infinite']);
  const first = scoredUpTo(await replies(page), depth);
  assert.deepEqual(first, scoredUpTo(nativeReplies(commands.slice(0, 5), depth), depth));
  assert.ok(first.every((line) => !/ multipv /.test(line)));

  // Three lines: the running search is stopped before the option goes out.
  await page.selectOption('#analysis-lines', '3');
  await page.waitForFunction(() => document.querySelectorAll('#analysis-more li').length === 2);
  await page.waitForFunction(() => document.querySelectorAll('#board .arrow-other').length === 2);
  let now = await sent(page);
  assert.deepEqual(now.slice(5), ['stop', 'setoption name MultiPV value 3', `position fen ${ITALIAN}`, 'go infinite']);
  // One again: the same, back to one line.
  await page.selectOption('#analysis-lines', '1');
  await page.waitForFunction((n) => window.engineSent.length === n, now.length + 4);
  now = await sent(page);
  assert.deepEqual(now.slice(-4), ['stop', 'setoption name MultiPV value 1', `position fen ${ITALIAN}`, 'go infinite']);
  const sinceOne = (await replies(page)).length;
  await waitForDepth(page, 4);
  await page.waitForTimeout(500);
  assert.ok((await replies(page)).slice(sinceOne).every((line) => !/ multipv /.test(line)), 'no ranks once back to one line');
  assert.equal(await page.isVisible('#analysis-more'), false);
  assert.equal(await page.locator('#board .arrow-other').count(), 0);
  assert.equal(await page.locator('#board .arrow-best').count(), 1);

  // Afresh with one line: the same commands and the same replies as before
  // any other line was asked for.
  await page.reload();
  await engineReady(page);
  await waitForDepth(page, depth);
  assert.deepEqual((await sent(page)).slice(0, 5), commands.slice(0, 5));
  assert.deepEqual(scoredUpTo(await replies(page), depth), first);
  await closePage(page);
});
