// The import of games under node: what a person types read as a game link
// or a username, the addresses asked, each site's answer read in its
// documented form, and the state through a fetch that answers from the
// stand-in of both sites (import_fake.mjs): no request leaves the process.
// Every failure says why and leaves the list as it was.
//
//   node --test tests/web/import_test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import {
  Importer, importBases, parseRequest, requestUrls, readChessComArchives, retrySeconds, GAME_COUNT,
} from '../../web/src/import/import_state.js';
import { Chess } from './browser.mjs';
import { fakeFetch, LICHESS_GAME } from './import_fake.mjs';

const BASE = 'http://fake.test';
const BASES = { lichess: `${BASE}/lichess`, chesscom: `${BASE}/chesscom` };

function importer(requests = [], fetch = fakeFetch(BASE, requests)) {
  const changes = [];
  const state = new Importer({ fetch, bases: BASES, onChange: (snapshot) => changes.push(snapshot), now: () => Date.UTC(2026, 11, 15) });
  return { state, changes, requests };
}

describe('what a person types', () => {
  test('game links, profile links and usernames', () => {
    const cases = [
      ['https://lichess.org/Kx3mQ9pA', 'lichess', { kind: 'game', site: 'lichess', id: 'Kx3mQ9pA' }],
      ['lichess.org/Kx3mQ9pAb7Zq', 'chesscom', { kind: 'game', site: 'lichess', id: 'Kx3mQ9pA' }],
      ['  https://lichess.org/Kx3mQ9pA/black#32 ', 'lichess', { kind: 'game', site: 'lichess', id: 'Kx3mQ9pA' }],
      ['https://lichess.org/game/export/Kx3mQ9pA', 'lichess', { kind: 'game', site: 'lichess', id: 'Kx3mQ9pA' }],
      ['https://lichess.org/@/Alice_B', 'chesscom', { kind: 'user', site: 'lichess', name: 'Alice_B' }],
      ['https://www.chess.com/member/carol-x', 'lichess', { kind: 'user', site: 'chesscom', name: 'carol-x' }],
      ['alice', 'lichess', { kind: 'user', site: 'lichess', name: 'alice' }],
      ['Carol', 'chesscom', { kind: 'user', site: 'chesscom', name: 'Carol' }],
    ];
    for (const [typed, site, want] of cases) assert.deepEqual(parseRequest(typed, site), want, typed);
  });

  test('anything else is refused with what would do', () => {
    const cases = [
      ['', /Paste a lichess game link/],
      ['https://lichess.org/training/12345', /not a game's/],
      ['https://lichess.org/Kx3mQ9pA/moves', /not a game's/],
      ['https://www.chess.com/game/live/123456', /type the player's username/],
      ['https://example.com/Kx3mQ9pA', /neither a lichess game link nor a username/],
      ['two words', /neither/],
      ['a', /neither/],
    ];
    for (const [typed, says] of cases) {
      assert.throws(() => parseRequest(typed, 'lichess'), (error) => error.kind === 'input' && says.test(error.message), typed);
    }
  });
});

describe('the addresses', () => {
  test('the real sites, unless a page on 127.0.0.1 points them at a stand-in there', () => {
    const real = { lichess: 'https://lichess.org', chesscom: 'https://api.chess.com' };
    const stand = 'lichess-api=http://127.0.0.1:9/lichess/&chesscom-api=http://127.0.0.1:9/chesscom';
    const cases = [
      ['https://morvane.example/', real],
      [`https://morvane.example/?${stand}`, real],
      [`http://localhost:8080/?${stand}`, real],
      [`http://127.0.0.1:8080/?${stand}`, { lichess: 'http://127.0.0.1:9/lichess', chesscom: 'http://127.0.0.1:9/chesscom' }],
      ['http://127.0.0.1:8080/?lichess-api=https://evil.example/&chesscom-api=http://10.0.0.1/', real],
      ['http://127.0.0.1:8080/?lichess-api=not%20a%20url', real],
      ['not a url', real],
    ];
    for (const [page, want] of cases) assert.deepEqual(importBases(page), want, page);
  });

  test('each request names the player or game, escaped, and asks for the latest games only', () => {
    assert.equal(requestUrls.lichessGame('https://lichess.org', 'Kx3mQ9pA'), 'https://lichess.org/game/export/Kx3mQ9pA');
    const games = new URL(requestUrls.lichessGames('https://lichess.org', 'a/b'));
    assert.equal(games.pathname, '/api/games/user/a%2Fb');
    assert.equal(games.searchParams.get('max'), String(GAME_COUNT));
    assert.equal(games.searchParams.get('pgnInJson'), 'true');
    assert.doesNotMatch(games.searchParams.get('perfType'), /chess960/);
    assert.equal(requestUrls.chessComArchives('https://api.chess.com', 'CaRoL'), 'https://api.chess.com/pub/player/carol/games/archives');
    assert.equal(requestUrls.chessComMonth('https://api.chess.com', 'CaRoL', { year: '2026', month: '02' }),
      'https://api.chess.com/pub/player/carol/games/2026/02');
  });
});

describe('fetching', () => {
  test('a lichess game link: its PGN, asked as PGN', async () => {
    const { state, requests, changes } = importer();
    const pgn = await state.submit(`https://lichess.org/${LICHESS_GAME.id}`, 'chesscom');
    const chess = new Chess();
    chess.loadPgn(pgn);
    assert.deepEqual(chess.history(), LICHESS_GAME.sans);
    assert.deepEqual(requests, [{ url: `${BASES.lichess}/game/export/${LICHESS_GAME.id}`, accept: 'application/x-chess-pgn', bare: true }]);
    assert.equal(changes[0].busy, true, 'busy while asking');
    assert.equal(state.state.busy, false);
    assert.match(state.state.message.text, /Kx3mQ9pA fetched from lichess\.org/);
  });

  test('a lichess player: the games as NDJSON, the variant left out', async () => {
    const { state, requests } = importer();
    assert.equal(await state.submit('alice', 'lichess'), null);
    assert.equal(requests.length, 1);
    assert.equal(requests[0].accept, 'application/x-ndjson');
    const games = state.state.games.map(({ white, black, result, date, timeControl }) => ({ white, black, result, date, timeControl }));
    assert.deepEqual(games, [
      { white: { name: 'alice', rating: 1850 }, black: { name: 'bob', rating: 1790 }, result: '1-0', date: '2026-12-14', timeControl: '3+2' },
      { white: { name: 'Computer level 3', rating: null }, black: { name: 'alice', rating: 1850 }, result: '\u00bd-\u00bd', date: '2026-12-01', timeControl: '3 days/move' },
    ]);
    assert.deepEqual(state.state.source, { site: 'lichess', name: 'alice' });
    assert.match(state.pick(1), /1\. e4 c5 2\. Nf3 d6/);
    assert.equal(state.state.picked, 1);
    assert.equal(state.pick(7), null);
    assert.equal(state.state.picked, 1);
    await state.submit(`https://lichess.org/${LICHESS_GAME.id}`, 'lichess');
    assert.equal(state.state.picked, null, 'a game by its link is none of the list');
    assert.equal(state.state.games.length, 2, 'the list stays');
  });

  test('a chess.com player: the newest months, one request at a time, until there are 20 games', async () => {
    const { state, requests } = importer();
    await state.submit('Carol', 'chesscom');
    assert.deepEqual(requests.map(({ url }) => url.slice(BASES.chesscom.length)),
      ['/pub/player/carol/games/archives', '/pub/player/carol/games/2026/12', '/pub/player/carol/games/2026/11']);
    const games = state.state.games;
    assert.equal(games.length, GAME_COUNT);
    assert.deepEqual(games.map((game) => game.date).slice(0, 2), ['2026-12-15', '2026-12-14']);
    assert.ok(games.every((game, i) => i === 0 || game.end <= games[i - 1].end), 'newest first');
    assert.equal(games.filter((game) => game.date.startsWith('2026-11')).length, 5);
    const first = games.find((game) => game.date === '2026-12-01');
    assert.deepEqual([first.result, first.timeControl, first.black.name], ['1-0', '1 day/move', 'opponent0']);
    assert.deepEqual([games[0].result, games[0].timeControl], ['\u00bd-\u00bd', '10+5']);
    assert.equal(games.find((game) => game.date === '2026-12-02').result, '0-1');
  });

  test('the months come from the archive addresses, in date order, and only the months', () => {
    const months = readChessComArchives(JSON.stringify({ archives: [
      'https://api.chess.com/pub/player/x/games/2025/12', 'https://elsewhere.example/pub/player/x/games/2026/01',
    ] }));
    assert.deepEqual(months, [{ year: '2026', month: '01' }, { year: '2025', month: '12' }]);
  });

  test('each failure says why and leaves the list as it was', async () => {
    const cases = [
      { typed: 'offline', site: 'lichess', kind: /offline/ },
      { typed: 'nobody', site: 'lichess', says: /lichess\.org has no player nobody/ },
      { typed: 'https://lichess.org/NoSuchGm', site: 'lichess', says: /lichess\.org has no game NoSuchGm/ },
      { typed: 'nobody', site: 'chesscom', says: /chess\.com has no player nobody/ },
      { typed: 'busy', site: 'lichess', says: /lichess\.org is refusing requests.*try again in 42 seconds/ },
      { typed: 'busy', site: 'chesscom', says: /chess\.com is refusing requests.*try again in a minute/ },
      { typed: 'garbage', site: 'lichess', says: /answer of lichess\.org could not be read/ },
      { typed: 'garbage', site: 'chesscom', says: /answer of chess\.com could not be read/ },
      { typed: 'https://lichess.org/Garbled1', site: 'lichess', says: /answer of lichess\.org could not be read/ },
    ];
    const { state } = importer();
    await state.submit('alice', 'lichess');
    const before = state.state;
    for (const { typed, site, says, kind } of cases) {
      assert.equal(await state.submit(typed, site), null, typed);
      const after = state.state;
      assert.equal(after.message.kind, 'error', typed);
      assert.match(after.message.text, says || /offline/, `${typed} on ${site}`);
      if (kind) assert.match(after.message.text, /cannot be reached/);
      assert.deepEqual([after.games, after.source, after.busy], [before.games, before.source, false], `${typed}: the list stays`);
    }
  });

  test('a server error, an answer that breaks off, and a variant game by its link', async () => {
    const answers = [
      async () => new Response('oops', { status: 503 }),
      async () => ({ status: 200, ok: true, headers: new Headers(), text: () => Promise.reject(new TypeError('network error')) }),
      async () => new Response('[Variant "Chess960"]\n[FEN "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9"]\n\n9. g3 *\n'),
    ];
    const says = [/answered with an error \(HTTP 503\)/, /broke off/, /is Chess960, which this page does not play/];
    for (const [i, answer] of answers.entries()) {
      const { state } = importer([], answer);
      assert.equal(await state.submit('https://lichess.org/AbCd1234', 'lichess'), null);
      assert.match(state.state.message.text, says[i]);
    }
  });

  test('a rate limit\'s wait, from Retry-After in seconds or as a date, else a minute', () => {
    const now = Date.UTC(2026, 11, 15, 1, 0, 0);
    assert.equal(retrySeconds('42', now), 42);
    assert.equal(retrySeconds('Tue, 15 Dec 2026 01:02:30 GMT', now), 150);
    assert.equal(retrySeconds(null, now), 60);
    assert.equal(retrySeconds('soon', now), 60);
  });

  test('a second request while one runs is ignored', async () => {
    let release;
    const slow = () => new Promise((resolve) => { release = () => resolve(new Response('')); });
    const { state } = importer([], slow);
    const first = state.submit('alice', 'lichess');
    assert.equal(await state.submit('bob', 'lichess'), null);
    release();
    await first;
    assert.deepEqual(state.state.source, { site: 'lichess', name: 'alice' });
  });
});
