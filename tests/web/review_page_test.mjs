// The game review in a real browser: Debian's Chromium, headless, driven
// through playwright-core as a person would use the page, against the site
// that `make web-site` builds, served by tools/web/serve.py. Any page error
// or console error fails the test that met it. Depths are low where the
// depth does not matter, as the machine is small and shared.
//
//   node --test tests/web/review_page_test.mjs      (after make web-site)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  root, Chess, TEST, STALL_MS, launch, workerProcessorMilliseconds, startServer, openPage, closePage, engineReady, drag, moveCount, shownMoves,
} from './browser.mjs';

const SITE = join(root, 'build-web', 'site');
// A short game: Black's 3...Nf6 lets White mate at once.
const SCHOLAR = '[Event "Review test"]\n[White "A"]\n[Black "B"]\n[Result "1-0"]\n\n1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0\n';
const FORTY_MOVES = readFileSync(join(root, 'tests', 'review', 'forty.pgn'), 'utf8');
// A finished game, won by White, whose last move is White's: Black is to
// move at its end, where an engine playing Black would answer.
const FINISHED = '[Event "Casual game"]\n[Site "London"]\n[Date "1886.03.01"]\n[Round "-"]\n[White "W. Steer"]\n' +
  '[Black "J. Ashdown"]\n[Result "1-0"]\n[Annotator "Club book"]\n\n{ From the club book } 1. e4 e5 2. Nf3 Nc6 ' +
  '3. Bb5 a6 { the usual } 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8 (9... Na5 10. Bc2) 10. d4 1-0\n';

let browser;
let url;
const servers = [];

before(async () => {
  assert.ok(existsSync(join(SITE, 'index.html')), `no site in ${SITE}: make web-site`);
  ({ url } = await startServer('python3', [join(root, 'tools', 'web', 'serve.py'), '--dir', SITE, '--port', '0', '--quiet'], servers));
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  for (const server of servers) server.kill();
});

// A fresh visitor with the engine loaded, its errors kept for closePage.
async function open() {
  const page = await openPage(browser, url, { contextOptions: { viewport: { width: 1200, height: 900 } } });
  await engineReady(page);
  return page;
}

async function loadGame(page, pgn, mode) {
  await page.locator(`input[name="mode"][value="${mode}"]`).check({ force: true });
  await page.fill('#pgn-text', pgn);
  await page.click('#pgn-load');
  await page.waitForSelector('#io-message[data-kind="ok"]');
}

// Reviews the loaded game at a first-look depth; a depth the page does not
// offer (its settings are Quick and Thorough) is added to the choice, so
// that a test can review quickly at a shallow depth.
async function review(page, depth) {
  await page.evaluate((value) => {
    const select = document.getElementById('review-depth');
    if (![...select.options].some((option) => option.value === value)) select.add(new Option(`depth ${value}`, value));
  }, String(depth));
  await page.selectOption('#review-depth', String(depth));
  await page.click('#review-start');
  await page.waitForSelector('#review[data-state="done"]');
}

const text = (page, selector) => page.locator(selector).textContent();
const plotPoints = (page) => page.locator('#eval-plot .plot-line').getAttribute('points').then((points) => points.trim().split(/\s+/).length);

// The state the review leaves on the page, to compare before and after a
// reload.
async function shown(page) {
  return {
    moves: await page.locator('#move-list button.move').allTextContents(),
    judged: await page.locator('#move-list .judged').count(),
    marks: await page.locator('#eval-plot .plot-mark').count(),
    summary: await page.locator('#review-summary tbody').textContent(),
  };
}

test('a review scores every position, marks the mistakes, sums up each side, keeps across a reload and goes into the PGN', TEST, async () => {
  const page = await open();
  await loadGame(page, SCHOLAR, 'play');
  await review(page, 6);
  assert.equal(await plotPoints(page), 8);
  // 3...Nf6 is Black's one blunder, marked in the list and on the plot.
  assert.equal(await text(page, '#move-list .judged-blunder'), 'Nf6??');
  assert.equal(await page.locator('#eval-plot .plot-blunder').count(), 1);
  assert.equal(await page.locator('#move-list .judged').count(), await page.locator('#eval-plot .plot-mark').count());
  assert.equal(await text(page, '#review-summary tr[data-side="b"] td.blunder'), '1');
  assert.match(await text(page, '#review-summary tr[data-side="w"] td.accuracy'), /^\d+\.\d$/);
  assert.equal(await page.locator('#review-summary tr[data-side="w"] button[data-action="next"]').isDisabled(),
               (await page.locator('#move-list .judged').count()) === (await page.locator('#move-list .judged-blunder').count()));

  // Black's next mistake from the start: the position after 3...Nf6, with
  // the better move beside the played one and both lines.
  await page.click('#first');
  await page.click('#review-summary tr[data-side="b"] button[data-action="next"]');
  await page.waitForSelector('#review-move:not([hidden])');
  assert.equal((await page.inputValue('#fen-input')).split(' ')[0], 'r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR');
  assert.match(await text(page, '.review-better'), /^\S+ was best\.$/);
  assert.match(await text(page, '.review-played-line'), /^Played line: 3\u2026 Nf6 4\. Qxf7#/);
  assert.match(await text(page, '.review-better-line'), /^Better line: 3\u2026 \S+/);
  assert.equal(await page.locator('#board .arrow-better').count(), 1);
  assert.equal(await page.locator('#board .arrow-played').count(), 1);
  // Why: the played line ends in mate, the better one with kings on the board.
  await page.waitForSelector('.why-terms tbody tr');
  assert.match(await text(page, '.review-reason'), /^Why it is worse: the played line ends in mate; at its end, .+ [+\u2212]\d+/);
  const differences = await page.locator('.why-terms td.difference').allTextContents();
  const sizes = differences.map((cell) => Math.abs(Number(cell)));
  assert.deepEqual(sizes, sizes.slice().sort((a, b) => b - a));

  // The copied PGN holds the review and reads back.
  await page.click('#pgn-copy');
  const pgn = await page.inputValue('#pgn-text');
  // (the movetext wraps at 80 characters: any white space between tokens)
  assert.match(pgn, /3\. Qh5\s+\{ \[%eval [-0-9.]+\] \}\s+3\.\.\. Nf6 \$4\s+\{ \[%eval #1\] Blunder\. (\S+) was best\. \}\s+\(3\.\.\. \1 /);
  assert.match(pgn, /\[BlackAccuracy "\d+\.\d"\]/);
  assert.match(pgn, /\[ReviewEngine "[^"]+"\]\n\[ReviewVersion "morvane \d+\.\d+\.\d+"\]\n\[ReviewDepth "6"\]/);
  const chess = new Chess();
  chess.loadPgn(pgn);
  assert.deepEqual(chess.history(), ['e4', 'e5', 'Bc4', 'Nc6', 'Qh5', 'Nf6', 'Qxf7#']);

  const kept = await shown(page);
  await page.reload();
  await engineReady(page);
  await page.waitForSelector('#review-summary:not([hidden])');
  assert.deepEqual(await shown(page), kept);
  assert.equal(await plotPoints(page), 8);
  // A changed game has no review; the same game again has it back.
  await page.click('#last');
  await page.locator('input[name="mode"][value="analyse"]').check({ force: true });
  await page.click('#take-back');
  await page.waitForSelector('#review-summary', { state: 'hidden' });
  assert.equal(await page.locator('#move-list .judged').count(), 0);
  await drag(page, 'h5', 'f7');
  await page.waitForSelector('#review-summary:not([hidden])');
  await closePage(page);
});

test('practice accepts the engine\'s move, refuses a blunder and shows the answer', TEST, async () => {
  const page = await open();
  await loadGame(page, SCHOLAR, 'play');
  await review(page, 6);
  await page.click('#review-summary tr[data-side="b"] button[data-action="practise"]');
  await page.waitForSelector('#review-practice[data-state="waiting"]');
  const start = 'r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3';
  assert.equal(await page.inputValue('#fen-input'), start);
  // 3...a6 lets the mate in too: the page searches it and refuses it.
  await drag(page, 'a7', 'a6');
  await page.waitForSelector('#review-practice:is([data-state="refused"])');
  const refusal = await text(page, '.practice-status');
  assert.match(refusal, /^No: a6 \(#1\) would be a blunder\. The engine's move: (\S+)\.$/);
  const best = /The engine's move: (\S+)\./.exec(refusal)[1];
  assert.equal(await page.locator('#board .arrow-better').count(), 1);
  // Again, with the engine's move.
  await page.click('#review-practice button[data-action="retry"]');
  await page.waitForSelector('#review-practice[data-state="waiting"]');
  const move = new Chess(start).move(best);
  await drag(page, move.from, move.to);
  await page.waitForSelector('#review-practice[data-state="accepted"]');
  assert.equal(await text(page, '.practice-status'), `Yes: ${best} is the engine's move.`);
  await page.click('#review-practice button[data-action="next"]');
  await page.waitForSelector('#review-practice', { state: 'hidden' });
  // The game is as it was.
  assert.deepEqual(await page.locator('#move-list button.move').allTextContents(),
    ['e4', 'e5', 'Bc4', 'Nc6', 'Qh5', 'Nf6??', 'Qxf7#']);
  await closePage(page);
});

test('cancel stops a review within half a second, and the analysis goes on as before', TEST, async () => {
  const page = await open();
  await loadGame(page, FORTY_MOVES, 'analyse');
  await page.waitForSelector('#analysis-state[data-state="analysing"]');
  const moves = await page.locator('#move-list button.move').allTextContents();
  await page.selectOption('#review-depth', '10');
  // The engine's states as they come: the review's search is the one after
  // its new game's table ("readying").
  await page.evaluate(() => {
    const status = document.getElementById('engine-status');
    window.engineStates = [];
    new MutationObserver(() => window.engineStates.push(status.dataset.state)).observe(status, { attributes: true });
  });
  await page.click('#review-start');
  await page.waitForSelector('#review[data-state="running"]');
  assert.match(await text(page, '#review-progress-text'), /^\d+ of \d+ searches/);
  // Cancel while the engine searches a position of the review, however
  // long the machine took to get there.
  await page.waitForFunction(() => window.engineStates.includes('readying') &&
    document.getElementById('engine-status').dataset.state === 'searching');
  const used = workerProcessorMilliseconds();
  const elapsed = await page.evaluate(() => new Promise((resolve) => {
    const panel = document.getElementById('review');
    const start = performance.now();
    new MutationObserver(() => {
      if (panel.dataset.state === 'cancelled') resolve(performance.now() - start);
    }).observe(panel, { attributes: true });
    document.getElementById('review-cancel').click();
  }));
  const cost = workerProcessorMilliseconds() - used;
  console.log(`cancel: the review stopped ${elapsed.toFixed(0)} ms after Cancel, for ${cost} ms of processor time`);
  // What the stop costs is the engine's processor time until it sees the
  // stop: under half a second, as the wall clock shows on a machine to
  // itself. On a shared machine the wall clock adds every other job's
  // turns; it only has to show that nothing waits for a timer or a
  // finished search.
  assert.ok(cost < 500, `the review stopped after ${cost} ms of processor time`);
  assert.ok(elapsed < STALL_MS, `the review stopped ${elapsed.toFixed(0)} ms after Cancel`);
  await page.waitForSelector('#analysis-state[data-state="analysing"]');
  assert.equal(await page.locator('#review-summary').isHidden(), true);
  assert.deepEqual(await page.locator('#move-list button.move').allTextContents(), moves);
  await closePage(page);
});

// morvane-review on a PGN, from its sources: what it writes on standard
// output.
function reviewTool(pgn, args) {
  const dir = mkdtempSync(join(tmpdir(), 'review-'));
  try {
    writeFileSync(join(dir, 'game.pgn'), pgn);
    return execFileSync('node', [join(root, 'tools', 'review', 'main.js'), ...args, join(dir, 'game.pgn')],
      { cwd: root, encoding: 'latin1', stdio: ['ignore', 'pipe', 'ignore'] });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

test('a finished game loaded in Play opens for analysis: the engine never moves in it, and its PGN stays its own', TEST, async () => {
  // The page as a new visitor has it: Play, the person as White.
  const page = await open();
  assert.equal(await page.isChecked('input[name="mode"][value="play"]'), true);
  await page.fill('#pgn-text', FINISHED);
  await page.click('#pgn-load');
  await page.waitForSelector('#io-message[data-kind="ok"]');
  assert.equal(await page.isChecked('input[name="mode"][value="analyse"]'), true);
  const moves = await shownMoves(page);
  assert.equal(moves.length, 19);
  await review(page, 6);
  // The page's analysis resumes on its own table; the game stays as it was.
  await page.waitForSelector('#analysis-state[data-state="analysing"]');
  await page.waitForTimeout(1500);
  assert.deepEqual((await shownMoves(page)).map((move) => move.replace(/[?!]+$/, '')), moves);
  assert.equal(await page.locator('#review-summary').isVisible(), true);
  await page.click('#pgn-copy');
  const reviewed = await page.inputValue('#pgn-text');
  assert.ok(reviewed.startsWith(FINISHED.slice(0, FINISHED.indexOf('[Annotator'))), reviewed);
  assert.match(reviewed, /\[ReviewDepth "6"\]\n\[ReviewLookDepth "9"\]\n\n\{ From the club book \} 1\. e4 /);
  assert.match(reviewed, /\(9\.\.\. Na5 10\. Bc2\)/);
  assert.match(reviewed, / 1-0\n\n$/);
  assert.doesNotMatch(reviewed, /Morvane page|Player|"\*"/);

  // Play from the position looked at (the end, Black to move): a new game,
  // the engine answers as Black; the loaded game is set aside.
  await page.locator('.segmented label:has(input[value="play"])').click();
  await moveCount(page, 20);
  assert.deepEqual((await shownMoves(page)).slice(0, 19).map((move) => move.replace(/[?!]+$/, '')), moves);
  assert.equal(await page.locator('#review-summary').isVisible(), false);
  await page.click('#pgn-copy');
  assert.match(await page.inputValue('#pgn-text'), /\[Event "Morvane page"\]/);
  // Back to it: as it was, with its review and its PGN.
  assert.equal(await page.textContent('#loaded-back'), 'Back to the loaded game');
  await page.click('#loaded-back');
  await moveCount(page, 19);
  assert.equal(await page.isChecked('input[name="mode"][value="analyse"]'), true);
  await page.waitForSelector('#review-summary:not([hidden])');
  await page.click('#pgn-copy');
  assert.equal(await page.inputValue('#pgn-text'), reviewed);
  assert.equal(await page.textContent('#loaded-back'), 'Back to the game played');
  await closePage(page);
});

test('the page\'s Copy PGN of a reviewed game is, byte for byte, morvane-review\'s with the WebAssembly engine and with the native one', TEST, async () => {
  const native = join(root, 'build', 'morvane');
  assert.ok(existsSync(native), `no ${native}: make build`);
  const depth = 6;
  const page = await open();
  // Analysis first: the review must not depend on what the page's search left.
  await page.locator('.segmented label:has(input[value="analyse"])').click();
  await page.fill('#pgn-text', FINISHED);
  await page.click('#pgn-load');
  await page.waitForSelector('#analysis-state[data-state="analysing"]');
  await page.waitForTimeout(1000);
  await review(page, depth);
  await page.click('#pgn-copy');
  const copied = await page.inputValue('#pgn-text');
  await closePage(page);
  const engines = [['node', join(root, 'build-web', 'morvane.js')].join(' '), native];
  for (const engine of engines) {
    assert.equal(copied, reviewTool(FINISHED, ['--depth', String(depth), '--jobs', '1', '--engine', engine]), engine);
  }
});
