// What the browser tests share: Debian's Chromium, headless, through
// playwright-core; a page whose page errors and console errors are kept (a
// test fails on any it did not expect); and a person's ways with the board
// (clicks and drags on squares, what the board shows).
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const require = createRequire(join(root, 'web', 'package.json'));
const { chromium } = require('playwright-core');
export const { Chess } = require('chess.js');

const CHROMIUM_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
export const START_PLACEMENT = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR';
// The machine is small and shared: waits are generous.
export const LONG = 120000;
export const TEST = { timeout: 300000 };
// Where a test times what a person waits for, the bound in processor time
// holds on any load; on the wall clock, only what no load explains: a stall.
export const STALL_MS = 5000;

export function launch() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
}

// The processor time, in milliseconds, that the pages' Web Workers (where
// the engine runs) in the browsers under this process have used so far,
// from Linux's /proc (user and system time, in clock ticks of 1/100 s). On
// a shared machine the wall-clock time between a stop and its effect says
// more about the other jobs than about the page; the engine's processor
// time until it sees the stop does not depend on them.
export function workerProcessorMilliseconds() {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    const stat = readStat(`/proc/${entry}/stat`);
    if (stat) parents.set(Number(entry), stat.parent);
  }
  const under = new Set([process.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, parent] of parents) {
      if (under.has(parent) && !under.has(pid)) {
        under.add(pid);
        grew = true;
      }
    }
  }
  let ticks = 0;
  for (const pid of under) {
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;  // ended meanwhile
    }
    for (const task of tasks) {
      const stat = readStat(`/proc/${pid}/task/${task}/stat`);
      if (stat && stat.name.startsWith('DedicatedWorker')) ticks += stat.ticks;
    }
  }
  return ticks * 10;
}

// A /proc stat line: the name in parentheses, then state, parent, ...,
// utime (the 12th after the name) and stime. Null once the process ended.
function readStat(path) {
  let text;
  try {
    text = readFileSync(path, 'latin1');
  } catch {
    return null;
  }
  const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
  return {
    name: text.slice(text.indexOf('(') + 1, text.lastIndexOf(')')),
    parent: Number(fields[1]),
    ticks: Number(fields[11]) + Number(fields[12]),
  };
}

// Starts a server process whose first line of output holds its URL (the
// first word that starts with http); resolves with { url, process }.
export function startServer(command, args, servers) {
  const server = spawn(command, args, { stdio: ['ignore', 'pipe', 'inherit'] });
  servers.push(server);
  return new Promise((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`${command} ${args.join(' ')} ended with code ${code}`)));
    let seen = '';
    server.stdout.on('data', (text) => {
      seen += String(text);
      const url = /(http:\/\/\S+?)\/?(\s|\)|$)/.exec(seen);
      if (url) resolve({ url: url[1] + '/', process: server });
    });
  });
}

// A static server with no headers of its own: python3 -m http.server.
export async function servePlain(dir, servers) {
  const { url } = await startServer('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', dir, '0'], servers);
  return url.replace('0.0.0.0', '127.0.0.1');
}

// A page in a fresh context (empty storage, no service worker yet) that
// keeps its errors: page.errors. options: contextOptions, route(context),
// expectedErrors (patterns of console errors the scenario causes on purpose).
export async function openPage(browser, url, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1200, height: 820 }, ...options.contextOptions });
  if (options.route) await options.route(context);
  const page = await context.newPage();
  page.setDefaultTimeout(LONG);
  watchErrors(page, options.expectedErrors || []);
  await page.goto(url);
  return page;
}

function watchErrors(page, expected) {
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() !== 'error') return;
    const text = `console error: ${message.text()}`;
    if (!expected.some((pattern) => pattern.test(text))) page.errors.push(text);
  });
}

// Closes the page's context, failing when the page had an error.
export async function closePage(page) {
  await page.context().close();
  assert.deepEqual(page.errors, [], 'no page or console error');
}

// Polls an asynchronous check in the page (waitForFunction does not wait
// for a promise) until it holds.
export async function waitUntil(page, check, timeout = LONG) {
  const end = Date.now() + timeout;
  while (!(await page.evaluate(check))) {
    assert.ok(Date.now() < end, `waited in vain for ${check}`);
    await page.waitForTimeout(200);
  }
}

export async function engineReady(page) {
  await page.waitForSelector('#engine-status:is([data-state="idle"], [data-state="searching"])');
}

// The middle of a square, brought into view first as a person would scroll
// back to the board (a long side column may have scrolled it away).
async function center(page, square) {
  const rect = page.locator(`#board rect[data-square="${square}"]`);
  await rect.scrollIntoViewIfNeeded();
  const box = await rect.boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

export async function clickSquare(page, square) {
  const { x, y } = await center(page, square);
  await page.mouse.click(x, y);
}

export async function drag(page, from, to) {
  // The whole board in view first: bringing one square into view after the
  // other may scroll the first away from where the mouse goes down.
  await page.locator('#board').scrollIntoViewIfNeeded();
  const start = await center(page, from);
  const end = await center(page, to);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move((start.x + end.x) / 2, (start.y + end.y) / 2, { steps: 5 });
  await page.mouse.move(end.x, end.y, { steps: 5 });
  await page.mouse.up();
}

// The pieces the board shows, as a FEN placement.
function shownPlacement(page) {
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

// The board settles after its animations; poll until it shows the placement
// (for as long as any wait here: a loaded machine draws slowly).
export async function boardShows(page, placement) {
  await page.waitForFunction(() => !document.querySelector('#board .pieces [data-piece]:not([data-square])'));
  const end = Date.now() + LONG;
  while ((await shownPlacement(page)) !== placement && Date.now() < end) await page.waitForTimeout(100);
  assert.equal(await shownPlacement(page), placement);
}

export const shownMoves = (page) => page.locator('#move-list button.move').allTextContents();
export const shownFen = (page) => page.inputValue('#fen-input');

export async function moveCount(page, count) {
  await page.waitForFunction((n) => document.querySelectorAll('#move-list button.move').length === n, count);
}

// The SAN moves shown on the page, replayed from the start: they must all
// be legal, and lead to the position shown.
export function replay(sans, fen) {
  const chess = new Chess(fen);
  for (const san of sans) chess.move(san);
  return chess;
}

// Plays rounds of the game by clicks, the player White, and checks that the
// engine answers each move with a legal one and the board follows.
export async function playByClicks(page, rounds) {
  const wishes = ['e2e4', 'g1f3', 'f1c4', 'd2d3', 'b1c3', 'e1g1', 'd2d4', 'c2c3', 'h2h3'];
  for (let round = 1; round <= rounds; ++round) {
    const chess = new Chess(await shownFen(page));
    const legal = chess.moves({ verbose: true }).map((move) => move.from + move.to);
    const mine = wishes.find((move) => legal.includes(move)) || legal[0];
    await clickSquare(page, mine.slice(0, 2));
    await clickSquare(page, mine.slice(2, 4));
    await moveCount(page, 2 * round);
    await page.waitForSelector('#game-status:text-is("Your move.")');
    const game = replay(await shownMoves(page), new Chess().fen());
    assert.equal(game.history({ verbose: true })[2 * round - 2].lan, mine, 'the move played is the one clicked');
    assert.equal(await shownFen(page), game.fen());
    await boardShows(page, game.fen().split(' ')[0]);
    assert.notEqual(await page.textContent('#analysis-score'), '', 'the engine\'s score shows');
  }
}
