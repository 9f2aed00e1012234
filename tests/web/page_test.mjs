// The page in a real browser: Debian's Chromium, headless, driven through
// playwright-core as a person would use the page (clicks, drags, typing),
// against the site that `make web-site` builds, served by tools/web/serve.py
// on a free loopback port. Leaves a screenshot in build-web/test-artifacts.
//
//   node --test tests/web/page_test.mjs      (after make web-site)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const require = createRequire(join(root, 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { Chess } = require('chess.js');

const SITE = join(root, 'build-web', 'site');
const ARTIFACTS = join(root, 'build-web', 'test-artifacts');
const CHROMIUM_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
const START_PLACEMENT = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR';
const KIWIPETE = 'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1';
// The machine is small and shared: waits are generous.
const LONG = 120000;
const TEST = { timeout: 300000 };

let browser;
const servers = [];

// Serves the site; resolves with its URL once it listens.
function Serve(...options) {
  const server = spawn('python3', [join(root, 'tools', 'web', 'serve.py'), '--dir', SITE, '--port', '0', '--quiet', ...options],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  servers.push(server);
  return new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`serve.py ended with code ${code}`)));
    server.stdout.once('data', (text) => resolve(String(text).trim().split(' ')[1]));
  });
}

let url;

before(async () => {
  assert.ok(existsSync(join(SITE, 'index.html')), `no site in ${SITE}: make web-site`);
  url = await Serve();
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
});

after(async () => {
  if (browser) await browser.close();
  for (const server of servers) server.kill();
});

// A fresh visitor (empty storage) on the page, the engine loaded unless
// told otherwise.
async function Open(options = {}) {
  const context = await browser.newContext({ viewport: { width: 1200, height: 820 } });
  if (options.route) await options.route(context);
  const page = await context.newPage();
  page.setDefaultTimeout(LONG);
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(options.url || url);
  if (options.engine !== false) await EngineReady(page);
  return page;
}

async function EngineReady(page) {
  await page.waitForSelector('#engine-status:is([data-state="idle"], [data-state="searching"])');
}

// The middle of a square, brought into view first as a person would scroll
// back to the board (a long side column may have scrolled it away).
async function Center(page, square) {
  const rect = page.locator(`#board rect[data-square="${square}"]`);
  await rect.scrollIntoViewIfNeeded();
  const box = await rect.boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function ClickSquare(page, square) {
  const { x, y } = await Center(page, square);
  await page.mouse.click(x, y);
}

async function Drag(page, from, to) {
  const start = await Center(page, from);
  const end = await Center(page, to);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move((start.x + end.x) / 2, (start.y + end.y) / 2, { steps: 5 });
  await page.mouse.move(end.x, end.y, { steps: 5 });
  await page.mouse.up();
}

// The pieces the board shows, as a FEN placement.
function Placement(page) {
  return page.evaluate(() => {
    const squares = {};
    for (const piece of document.querySelectorAll('#board .pieces [data-piece][data-square]')) {
      const [colour, type] = piece.dataset.piece;
      squares[piece.dataset.square] = colour === 'w' ? type.toUpperCase() : type;
    }
    const ranks = [];
    for (let rank = 8; rank >= 1; --rank) {
      let text = '';
      let empty = 0;
      for (const file of 'abcdefgh') {
        const piece = squares[file + rank];
        if (!piece) { empty += 1; continue; }
        if (empty) text += empty;
        text += piece;
        empty = 0;
      }
      ranks.push(text + (empty || ''));
    }
    return ranks.join('/');
  });
}

// The board settles after its animations; poll until it shows the placement.
async function BoardShows(page, placement) {
  await page.waitForFunction(() => !document.querySelector('#board .pieces [data-piece]:not([data-square])'));
  for (let i = 0; i < 50 && (await Placement(page)) !== placement; ++i) await page.waitForTimeout(100);
  assert.equal(await Placement(page), placement);
}

const Moves = (page) => page.locator('#move-list button.move').allTextContents();
const Fen = (page) => page.inputValue('#fen-input');

// The SAN moves shown on the page, replayed from the start: they must all
// be legal, and lead to the position shown.
function Replay(sans, fen) {
  const chess = new Chess(fen);
  for (const san of sans) chess.move(san);
  return chess;
}

async function ChooseMode(page, mode) {
  await page.locator(`.segmented label:has(input[value="${mode}"])`).click();
}

// A fresh page analysing after one move by clicks.
async function AnalyseAfter(from, to) {
  const page = await Open();
  await ChooseMode(page, 'analyse');
  await ClickSquare(page, from);
  await ClickSquare(page, to);
  return page;
}

test('a short game by clicks: the engine answers every move, and the board follows the rules', TEST, async () => {
  const page = await Open();
  await page.selectOption('#limit-time', '250');
  const wishes = ['e2e4', 'g1f3', 'f1c4', 'd2d3', 'b1c3', 'e1g1', 'd2d4', 'c2c3', 'h2h3'];
  for (let round = 1; round <= 3; ++round) {
    const chess = new Chess(await Fen(page));
    const legal = chess.moves({ verbose: true }).map((move) => move.from + move.to);
    const mine = wishes.find((move) => legal.includes(move)) || legal[0];
    await ClickSquare(page, mine.slice(0, 2));
    await ClickSquare(page, mine.slice(2, 4));
    await page.waitForFunction((count) => document.querySelectorAll('#move-list button.move').length === count, 2 * round);
    await page.waitForSelector('#game-status:text-is("Your move.")');
    const moves = await Moves(page);
    const game = Replay(moves, new Chess().fen());
    assert.equal(game.history({ verbose: true })[2 * round - 2].lan, mine, 'the move played is the one clicked');
    assert.equal(await Fen(page), game.fen());
    await BoardShows(page, game.fen().split(' ')[0]);
    assert.notEqual(await page.textContent('#analysis-score'), '', 'the engine\'s score shows');
  }
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('an illegal drag snaps back and changes nothing; a legal one moves', TEST, async () => {
  const page = await Open();
  for (const [from, to] of [['e2', 'e5'], ['g1', 'g3'], ['e7', 'e5'], ['a1', 'a3']]) {
    await Drag(page, from, to);
    await BoardShows(page, START_PLACEMENT);
    assert.deepEqual(await Moves(page), [], `${from}-${to}`);
  }
  await Drag(page, 'e2', 'e4');
  await page.waitForFunction(() => document.querySelectorAll('#move-list button.move').length >= 1);
  assert.equal((await Moves(page))[0], 'e4');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a pawn reaching the last rank asks for the piece, and becomes it', TEST, async () => {
  const page = await Open();
  await ChooseMode(page, 'analyse');
  await page.fill('#fen-input', '8/P6k/8/8/8/8/8/K7 w - - 0 1');
  await page.click('#fen-load');
  await BoardShows(page, '8/P6k/8/8/8/8/8/K7');
  await ClickSquare(page, 'a7');
  await ClickSquare(page, 'a8');
  const knight = page.locator('.promotion-dialog-button[data-piece="wn"]');
  await knight.waitFor();
  const box = await knight.boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => document.querySelectorAll('#move-list button.move').length === 1);
  assert.deepEqual(await Moves(page), ['a8=N']);
  await BoardShows(page, 'N7/7k/8/8/8/8/8/K7');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('analysis reaches depth 8 with a line in SAN, the best move as an arrow and the score plotted', TEST, async () => {
  const page = await AnalyseAfter('e2', 'e4');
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
  const played = Replay(line, seen.fen).history({ verbose: true });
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
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('stop ends an infinite analysis within half a second', TEST, async () => {
  const page = await Open();
  await ChooseMode(page, 'analyse');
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
  await page.click('#search-toggle');
  await page.waitForFunction(() => window.stoppedAt, null, { timeout: 10000 });
  const latency = await page.evaluate(() => window.stoppedAt - window.clickedAt);
  console.log(`stop: the analysis stopped ${latency.toFixed(1)} ms after the click`);
  assert.ok(latency < 500, `stopped after ${latency.toFixed(1)} ms`);
  const depth = await page.textContent('#analysis-depth');
  await page.waitForTimeout(1000);
  assert.equal(await page.textContent('#analysis-depth'), depth, 'nothing more arrives');
  assert.equal(await page.textContent('#search-toggle'), 'Analyse');
  assert.equal(await page.getAttribute('#engine-status', 'data-state'), 'idle');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a malformed or illegal FEN or PGN shows why and leaves the board as it was', TEST, async () => {
  const page = await AnalyseAfter('d2', 'd4');
  await page.waitForFunction(() => document.querySelectorAll('#move-list button.move').length === 1);
  const placement = 'rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR';
  await BoardShows(page, placement);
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
    await BoardShows(page, placement);
    assert.deepEqual(await Moves(page), ['d4'], text);
  }
  await page.fill('#pgn-text', '1. e4 e5 2. Nf3 Nc6 *');
  await page.click('#pgn-load');
  await page.waitForSelector('#io-message[data-kind="ok"]');
  assert.deepEqual(await Moves(page), ['e4', 'e5', 'Nf3', 'Nc6']);
  await BoardShows(page, 'r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a reload keeps the game, the mode and the board\'s side', TEST, async () => {
  const page = await Open();
  await page.selectOption('#human', 'b');
  await page.waitForFunction(() => document.querySelectorAll('#move-list button.move').length === 1);
  await page.waitForSelector('#game-status:text-is("Your move.")');
  const fen = await Fen(page);
  const [reply] = new Chess(fen).moves({ verbose: true });
  await ClickSquare(page, reply.from);
  await ClickSquare(page, reply.to);
  await page.waitForFunction(() => document.querySelectorAll('#move-list button.move').length === 3);
  await page.waitForSelector('#game-status:text-is("Your move.")');
  await page.click('#previous');
  const moves = await Moves(page);
  const shown = await Fen(page);
  await page.reload();
  await EngineReady(page);
  assert.deepEqual(await Moves(page), moves);
  assert.equal(await Fen(page), shown);
  assert.equal(await page.inputValue('#human'), 'b');
  assert.equal(await page.getAttribute('body', 'data-orientation'), 'b');
  assert.match(await page.textContent('#game-status'), /Looking at move 2 of 3/);
  await BoardShows(page, shown.split(' ')[0]);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('without cross-origin isolation the page says why the engine cannot run', TEST, async () => {
  const page = await Open({ url: await Serve('--no-isolation'), engine: false });
  await page.waitForSelector('#engine-problem:not([hidden])');
  assert.match(await page.textContent('#engine-problem-text'), /not cross-origin isolated/);
  assert.equal(await page.getAttribute('#engine-status', 'data-state'), 'failed');
  await page.context().close();
});

test('an engine that fails to load says so, and the restart button brings it back', TEST, async () => {
  const blocked = '**/engine/morvane-engine.wasm';
  const page = await Open({ engine: false, route: (context) => context.route(blocked, (route) => route.abort()) });
  await page.waitForSelector('#engine-problem:not([hidden])');
  const problem = await page.textContent('#engine-problem-text');
  console.log(`engine load failure: ${problem}`);
  assert.match(problem, /engine could not be/);
  await page.context().unroute(blocked);
  await page.click('#engine-restart');
  await EngineReady(page);
  assert.equal(await page.isVisible('#engine-problem'), false);
  await ChooseMode(page, 'analyse');
  await page.waitForFunction(() => /depth \d/.test(document.querySelector('#analysis-depth').textContent));
  await page.context().close();
});
