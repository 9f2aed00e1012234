// A stand-in for the two sites' export interfaces, in the forms their
// documentation gives: lichess's game export (PGN) and a player's games
// (NDJSON with the PGN in "pgn"), chess.com's list of a player's monthly
// archives and a month's games (JSON). Paths start /lichess or /chesscom,
// the stand-ins' base addresses. The node tests call it through a fake
// fetch; the browser test serves it on 127.0.0.1.
//
// Players and games:
//   lichess  game Kx3mQ9pA (alice - bob, 1-0); NoSuchGm: 404; Garbled1: HTML
//   lichess  alice: three games, the middle one Chess960 (left out); nobody:
//            404; busy: 429 with Retry-After 42; garbage: not NDJSON;
//            offline: the connection drops
//   chess.com carol: months 2026/10 (5 games), 2026/11 (10), 2026/12 (15),
//            so the latest 20 need the two newest months only; nobody: 404;
//            busy: 429 without Retry-After; garbage: archives not of the form
import { createServer } from 'node:http';
import { Chess } from './browser.mjs';

export const LICHESS_GAME = { id: 'Kx3mQ9pA', sans: ['e4', 'e5', 'Nf3', 'Nc6', 'Bb5', 'a6', 'Ba4', 'Nf6', 'O-O', 'Be7'] };
const LINES = [
  ['d4', 'Nf6', 'c4', 'e6', 'Nc3', 'Bb4'],
  ['e4', 'c5', 'Nf3', 'd6', 'd4', 'cxd4', 'Nxd4', 'Nf6', 'Nc3', 'a6'],
  ['c4', 'e5', 'Nc3', 'Nf6', 'g3', 'd5'],
  ['e4', 'e6', 'd4', 'd5', 'Nc3', 'Bb4'],
];
const DAY = 86400;
const START = Date.UTC(2026, 9, 1) / 1000;  // 2026-10-01, in seconds

export function pgnOf(sans, tags) {
  const chess = new Chess();
  for (const san of sans) chess.move(san);
  for (const [name, value] of Object.entries(tags)) chess.setHeader(name, value);
  return `${chess.pgn()}\n`;
}

const text = (body, type = 'text/plain') => ({ status: 200, type, body });
const json = (value) => text(JSON.stringify(value), 'application/json');
const status = (code, body = '', headers = {}) => ({ status: code, type: 'application/json', body, headers });

function lichessGames() {
  const game = (id, white, black, extra) => ({
    id, rated: true, variant: 'standard', speed: 'blitz', perf: 'blitz', createdAt: Date.UTC(2026, 11, 14, 20, 5),
    lastMoveAt: Date.UTC(2026, 11, 14, 20, 15), status: 'mate', players: {
      white: { user: { name: white, id: white.toLowerCase() }, rating: 1850, ratingDiff: 6 },
      black: { user: { name: black, id: black.toLowerCase() }, rating: 1790, ratingDiff: -6 },
    }, winner: 'white', clock: { initial: 180, increment: 2, totalTime: 260 }, ...extra,
  });
  const first = game('AbCd1234', 'alice', 'bob', { pgn: pgnOf(LINES[0], { White: 'alice', Black: 'bob', Result: '1-0' }) });
  const random = game('Rnd96000', 'alice', 'carl', { variant: 'chess960', pgn: '[Variant "Chess960"]\n\n1. e4 *\n' });
  const computer = game('Ai000003', 'Stockfish', 'alice', {
    createdAt: Date.UTC(2026, 11, 1, 9), status: 'draw', winner: undefined, clock: undefined, daysPerTurn: 3,
    players: { white: { aiLevel: 3 }, black: { user: { name: 'alice', id: 'alice' }, rating: 1850 } },
    pgn: pgnOf(LINES[1], { White: 'lichess AI level 3', Black: 'alice', Result: '1/2-1/2' }),
  });
  return [first, random, computer].map((line) => JSON.stringify(line)).join('\n') + '\n';
}

// A chess.com month: count games, the latest first at the end of the month.
function chessComMonth(year, month, count) {
  const games = [];
  for (let i = 0; i < count; ++i) {
    const end = Date.UTC(year, month - 1, 1 + i, 12) / 1000;
    const sans = LINES[i % LINES.length];
    const results = [['win', 'resigned'], ['checkmated', 'win'], ['agreed', 'agreed'], ['timeout', 'win']][i % 4];
    const pgnResult = { win: '1-0', checkmated: '0-1', agreed: '1/2-1/2', timeout: '0-1' }[results[0]];
    games.push({
      url: `https://www.chess.com/game/live/${year}${month}${i}`,
      pgn: pgnOf(sans, { Event: 'Live Chess', Site: 'Chess.com', White: 'carol', Black: `opponent${i}`, Result: pgnResult }),
      time_control: i === 0 ? '1/86400' : '600+5', end_time: end, rated: true, time_class: i === 0 ? 'daily' : 'rapid',
      rules: 'chess', white: { username: 'carol', rating: 1500 + i, result: results[0] },
      black: { username: `opponent${i}`, rating: 1400 + i, result: results[1] },
    });
  }
  // A variant's game, which the list leaves out.
  games.push({ ...games[0], url: 'https://www.chess.com/game/live/960', rules: 'chess960', end_time: START + 90 * DAY });
  return { games };
}

// The answer to a path: { status, type, body, headers } or 'offline'.
export function fakeAnswer(path) {
  const archive = (year, month) => `https://api.chess.com/pub/player/carol/games/${year}/${month}`;
  const routes = {
    [`/lichess/game/export/${LICHESS_GAME.id}`]: () => text(pgnOf(LICHESS_GAME.sans, {
      Event: 'Rated blitz game', Site: `https://lichess.org/${LICHESS_GAME.id}`, White: 'alice', Black: 'bob', Result: '1-0',
    }), 'application/x-chess-pgn'),
    '/lichess/game/export/NoSuchGm': () => status(404, '{"error":"Not found"}'),
    '/lichess/game/export/Garbled1': () => text('<!doctype html><p>Maintenance</p>', 'text/html'),
    '/lichess/api/games/user/alice': () => text(lichessGames(), 'application/x-ndjson'),
    '/lichess/api/games/user/nobody': () => status(404, '{"error":"Not found"}'),
    '/lichess/api/games/user/busy': () => status(429, '{"error":"Too many requests"}', { 'Retry-After': '42' }),
    '/lichess/api/games/user/garbage': () => text('this is { not json', 'application/x-ndjson'),
    '/lichess/api/games/user/offline': () => 'offline',
    '/chesscom/pub/player/carol/games/archives': () => json({ archives: [archive(2026, 10), archive(2026, 11), archive(2026, 12)] }),
    '/chesscom/pub/player/carol/games/2026/10': () => json(chessComMonth(2026, 10, 5)),
    '/chesscom/pub/player/carol/games/2026/11': () => json(chessComMonth(2026, 11, 10)),
    '/chesscom/pub/player/carol/games/2026/12': () => json(chessComMonth(2026, 12, 15)),
    '/chesscom/pub/player/nobody/games/archives': () => status(404, '{"code":0,"message":"User \\"nobody\\" not found."}'),
    '/chesscom/pub/player/busy/games/archives': () => status(429, '{"code":0,"message":"Too many requests"}'),
    '/chesscom/pub/player/garbage/games/archives': () => json({ archives: ['https://api.chess.com/pub/player/garbage/games/latest'] }),
  };
  const route = routes[path];
  return route ? route() : status(404, '{"error":"Not found"}');
}

// A fetch that answers from fakeAnswer for URLs under base, keeping each
// request's URL and Accept header in requests, and whether it went without
// cookies and referrer.
export function fakeFetch(base, requests = []) {
  return async (url, init = {}) => {
    requests.push({ url, accept: init.headers?.Accept, bare: init.credentials === 'omit' && init.referrerPolicy === 'no-referrer' });
    if (!url.startsWith(base)) throw new TypeError(`fetch failed: ${url} is not the stand-in's`);
    const answer = fakeAnswer(new URL(url).pathname);
    if (answer === 'offline') throw new TypeError('fetch failed');
    return new Response(answer.body, { status: answer.status, headers: { 'Content-Type': answer.type, ...answer.headers } });
  };
}

// The stand-in served on 127.0.0.1 with the sites' cross-origin header;
// resolves with its base URL. requests gets each path asked.
export function serveFake(servers, requests = []) {
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://127.0.0.1').pathname;
    requests.push(path);
    const answer = fakeAnswer(path);
    if (answer === 'offline') {
      request.socket.destroy();
      return;
    }
    response.writeHead(answer.status, {
      'Content-Type': answer.type, 'Access-Control-Allow-Origin': '*', 'Access-Control-Expose-Headers': 'Retry-After',
      ...answer.headers,
    });
    response.end(answer.body);
  });
  servers.push({ kill: () => { server.closeAllConnections(); server.close(); } });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(`http://127.0.0.1:${server.address().port}`)));
}
