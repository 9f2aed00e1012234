// Games from where people play, fetched only when the person asks: a
// lichess game by its link, or the latest games of a lichess or chess.com
// player to pick from. This module holds the state and talks to the sites'
// public export interfaces through the fetch it is given; it has no DOM, so
// that it runs under node (import_view.js shows it).
//
// lichess:   GET /game/export/{id}               one game as PGN
//            GET /api/games/user/{name}?max=N    a player's games, newest
//                                                first, as NDJSON (one JSON
//                                                object a line, its PGN in
//                                                "pgn" with pgnInJson=true)
// chess.com: GET /pub/player/{name}/games/archives   {"archives": [URL of
//                                                each month with games, oldest
//                                                first, ending /YYYY/MM]}
//            GET /pub/player/{name}/games/YYYY/MM    {"games": [{ url, pgn,
//                                                time_control, end_time, rules,
//                                                white: { username, rating,
//                                                result }, black: ... }]}
// Both answer 404 for an unknown player or game and 429 when asked too
// often; chess.com wants its requests one at a time, which they are here.
import { Chess } from 'chess.js';

export const GAME_COUNT = 20;
// chess.com hands out a player's games a month at a time: at most this
// many months are read to find the latest games.
export const MAX_MONTHS = 12;
const TIMEOUT_MS = 30000;

export const SITES = {
  lichess: { label: 'lichess.org', base: 'https://lichess.org', param: 'lichess-api' },
  chesscom: { label: 'chess.com', base: 'https://api.chess.com', param: 'chesscom-api' },
};

// lichess asks a client that got a 429 to wait a full minute; chess.com
// states no wait, and a minute is a fair guess there too.
const DEFAULT_WAIT_SECONDS = 60;
// The perfs of standard chess (variant games cannot be played here).
const LICHESS_PERFS = 'ultraBullet,bullet,blitz,rapid,classical,correspondence';
const PLAYABLE_VARIANTS = ['standard', 'fromPosition'];
const CHESSCOM_DRAWS = ['agreed', 'repetition', 'stalemate', 'insufficient', '50move', 'timevsinsufficient'];
const USERNAME = /^[A-Za-z0-9][A-Za-z0-9_-]{1,29}$/;
const LICHESS_ID = /^[A-Za-z0-9]{8}([A-Za-z0-9]{4})?$/;

// A failure, with its kind: input, offline, not-found, rate-limit,
// malformed or http; the message is what the person reads.
export class ImportError extends Error {
  constructor(kind, message, retryAfter = null) {
    super(message);
    this.kind = kind;
    this.retryAfter = retryAfter;  // seconds, for rate-limit
  }
}

// The sites' base addresses: the real ones, except that a page served from
// 127.0.0.1 may point them at a stand-in on 127.0.0.1 by its query
// (?lichess-api=http://127.0.0.1:PORT/...&chesscom-api=...), which is how
// the tests run without the internet. Nothing else can redirect them.
export function importBases(pageUrl) {
  const bases = Object.fromEntries(Object.entries(SITES).map(([site, { base }]) => [site, base]));
  let page;
  try {
    page = new URL(pageUrl);
  } catch {
    return bases;
  }
  if (page.hostname !== '127.0.0.1') return bases;
  for (const [site, { param }] of Object.entries(SITES)) {
    let stand;
    try {
      stand = new URL(page.searchParams.get(param));
    } catch {
      continue;
    }
    if (stand.protocol === 'http:' && stand.hostname === '127.0.0.1') bases[site] = stand.href.replace(/\/+$/, '');
  }
  return bases;
}

// What the person typed, read: { kind: 'game', site: 'lichess', id } or
// { kind: 'user', site, name }; a bare name is a player on the site chosen.
// Throws an ImportError (input) saying what would do.
export function parseRequest(text, site) {
  const typed = String(text).trim();
  if (typed === '') throw new ImportError('input', 'Paste a lichess game link, or type a lichess or chess.com username.');
  if (USERNAME.test(typed)) return { kind: 'user', site, name: typed };
  let url = null;
  try {
    url = new URL(/^https?:\/\//i.test(typed) ? typed : `https://${typed}`);
  } catch {
    url = null;
  }
  const host = url ? url.hostname.toLowerCase() : '';
  const parts = url ? url.pathname.split('/').filter(Boolean) : [];
  if (host === 'lichess.org' || host.endsWith('.lichess.org')) {
    if (parts[0] === '@' && USERNAME.test(parts[1] || '')) return { kind: 'user', site: 'lichess', name: parts[1] };
    const id = parts[0] === 'game' && parts[1] === 'export' ? parts[2] : parts[0];
    if (LICHESS_ID.test(id || '') && (parts[0] === 'game' || parts.length === 1 || ['white', 'black'].includes(parts[1]))) {
      return { kind: 'game', site: 'lichess', id: id.slice(0, 8) };
    }
    throw new ImportError('input', 'That lichess link is not a game\'s: paste a game\'s link (lichess.org/ and eight letters or digits), or a username.');
  }
  if (host === 'chess.com' || host.endsWith('.chess.com')) {
    if (parts[0] === 'member' && USERNAME.test(parts[1] || '')) return { kind: 'user', site: 'chesscom', name: parts[1] };
    throw new ImportError('input', 'chess.com does not hand out a single game by its link: type the player\'s username, ' +
      'choose chess.com, and pick the game from the list.');
  }
  throw new ImportError('input', `"${typed.length > 60 ? `${typed.slice(0, 60)}\u2026` : typed}" is neither a lichess game link nor a username.`);
}

// The addresses asked, from the bases.
export const requestUrls = {
  lichessGame: (base, id) => `${base}/game/export/${encodeURIComponent(id)}`,
  lichessGames: (base, name) =>
    `${base}/api/games/user/${encodeURIComponent(name)}?max=${GAME_COUNT}&pgnInJson=true&perfType=${LICHESS_PERFS}`,
  chessComArchives: (base, name) => `${base}/pub/player/${encodeURIComponent(name.toLowerCase())}/games/archives`,
  chessComMonth: (base, name, { year, month }) =>
    `${base}/pub/player/${encodeURIComponent(name.toLowerCase())}/games/${year}/${month}`,
};

// The answers read. Each throws an ImportError (malformed) on an answer not
// of the documented form.

// One lichess game's PGN, checked as the page will read it.
export function readLichessGame(text) {
  return checkedPgn(text, 'lichess.org');
}

// A lichess player's games (NDJSON): the summaries of the playable ones.
export function readLichessGames(text) {
  const games = [];
  for (const line of String(text).split('\n')) {
    if (line.trim() === '') continue;
    const game = parseJson(line, 'lichess.org');
    if (!game || typeof game !== 'object' || !game.players || typeof game.pgn !== 'string') throw malformed('lichess.org');
    if (!PLAYABLE_VARIANTS.includes(game.variant || 'standard')) continue;
    const side = (colour) => {
      const player = game.players[colour] || {};
      const name = player.user?.name || (player.aiLevel ? `Computer level ${player.aiLevel}` : 'Anonymous');
      return { name: String(name), rating: Number.isFinite(player.rating) ? player.rating : null };
    };
    let result = '*';
    if (game.winner === 'white') result = '1-0';
    else if (game.winner === 'black') result = '0-1';
    else if (['draw', 'stalemate'].includes(game.status)) result = '\u00bd-\u00bd';
    games.push({
      site: 'lichess', id: String(game.id), white: side('white'), black: side('black'), result,
      date: dateText(game.createdAt), timeControl: lichessClock(game), pgn: game.pgn,
    });
  }
  return games;
}

// A chess.com player's months with games, newest first.
export function readChessComArchives(text) {
  const answer = parseJson(text, 'chess.com');
  if (!answer || !Array.isArray(answer.archives)) throw malformed('chess.com');
  return answer.archives.map((url) => {
    const month = /\/(\d{4})\/(\d{2})\/?$/.exec(String(url));
    if (!month) throw malformed('chess.com');
    return { year: month[1], month: month[2] };
  }).sort((a, b) => `${b.year}${b.month}`.localeCompare(`${a.year}${a.month}`));
}

// A month of a chess.com player's games: the summaries of the games of
// standard chess, newest first.
export function readChessComGames(text) {
  const answer = parseJson(text, 'chess.com');
  if (!answer || !Array.isArray(answer.games)) throw malformed('chess.com');
  const games = [];
  for (const game of answer.games) {
    if (!game || typeof game.pgn !== 'string' || !game.white || !game.black || (game.rules && game.rules !== 'chess')) continue;
    const side = (player) => ({ name: String(player.username || '?'), rating: Number.isFinite(player.rating) ? player.rating : null });
    let result = '*';
    if (game.white.result === 'win') result = '1-0';
    else if (game.black.result === 'win') result = '0-1';
    else if (CHESSCOM_DRAWS.includes(game.white.result)) result = '\u00bd-\u00bd';
    games.push({
      site: 'chesscom', id: String(game.url || ''), white: side(game.white), black: side(game.black), result,
      date: dateText(Number(game.end_time) * 1000), end: Number(game.end_time) || 0,
      timeControl: chessComClock(String(game.time_control || '')), pgn: game.pgn,
    });
  }
  return games.sort((a, b) => b.end - a.end);
}

// The state: what the person sees of the import, and the requests behind it.
export class Importer {
  #fetch;
  #bases;
  #now;
  #onChange;
  #state = { busy: false, message: null, source: null, games: [], picked: null };

  // fetch: the fetch function; bases: importBases(); onChange(state) after
  // every change; now() the time in ms (for a rate limit's wait).
  constructor({ fetch, bases, onChange = () => {}, now = () => Date.now() }) {
    this.#fetch = fetch;
    this.#bases = bases;
    this.#onChange = onChange;
    this.#now = now;
  }

  // A copy of the state: { busy, message: { kind: 'ok'|'error', text } or
  // null, source: { site, name } of the list, games: the list's summaries,
  // picked: the index of the game last loaded from it, or null }.
  get state() {
    return { ...this.#state, games: [...this.#state.games] };
  }

  // Fetches what the text names. A game link resolves with the game's PGN;
  // a username fills the list and resolves with null. A failure leaves the
  // list as it was, says why, and resolves with null. Ignored while busy.
  async submit(text, site) {
    if (this.#state.busy) return null;
    let request;
    try {
      request = parseRequest(text, site);
    } catch (error) {
      this.#set({ message: { kind: 'error', text: error.message } });
      return null;
    }
    this.#set({ busy: true, message: null });
    try {
      if (request.kind === 'game') {
        const pgn = readLichessGame(await this.#get(requestUrls.lichessGame(this.#bases.lichess, request.id),
          'application/x-chess-pgn', 'lichess.org', `lichess.org has no game ${request.id}.`));
        this.#set({ busy: false, message: { kind: 'ok', text: `Game ${request.id} fetched from lichess.org.` }, picked: null });
        return pgn;
      }
      const games = request.site === 'lichess' ? await this.#lichessGames(request.name) : await this.#chessComGames(request.name);
      const where = SITES[request.site].label;
      const said = games.length === 0
        ? `${request.name} has no finished games of standard chess on ${where}.`
        : `The latest ${games.length === 1 ? 'game' : `${games.length} games`} of ${request.name} on ${where}: pick one to load.`;
      this.#set({
        busy: false, message: { kind: 'ok', text: said }, source: { site: request.site, name: request.name }, games, picked: null,
      });
    } catch (error) {
      const why = error instanceof ImportError ? error.message : `The import failed: ${error.message}`;
      this.#set({ busy: false, message: { kind: 'error', text: why } });
    }
    return null;
  }

  // The PGN of the listed game at index (null when there is none).
  pick(index) {
    const game = this.#state.games[index];
    if (!game) return null;
    try {
      const pgn = checkedPgn(game.pgn, SITES[game.site].label);
      const text = `${game.white.name} \u2013 ${game.black.name} (${game.date}) fetched from ${SITES[game.site].label}.`;
      this.#set({ message: { kind: 'ok', text }, picked: index });
      return pgn;
    } catch (error) {
      this.#set({ message: { kind: 'error', text: error.message } });
      return null;
    }
  }

  async #lichessGames(name) {
    return readLichessGames(await this.#get(requestUrls.lichessGames(this.#bases.lichess, name),
      'application/x-ndjson', 'lichess.org', `lichess.org has no player ${name}.`));
  }

  // The newest months first, one request at a time, until there are enough
  // games.
  async #chessComGames(name) {
    const notFound = `chess.com has no player ${name}.`;
    const months = readChessComArchives(await this.#get(requestUrls.chessComArchives(this.#bases.chesscom, name),
      'application/json', 'chess.com', notFound));
    const games = [];
    for (const month of months.slice(0, MAX_MONTHS)) {
      if (games.length >= GAME_COUNT) break;
      games.push(...readChessComGames(await this.#get(requestUrls.chessComMonth(this.#bases.chesscom, name, month),
        'application/json', 'chess.com', notFound)));
    }
    return games.slice(0, GAME_COUNT);
  }

  // The text of an answer; throws an ImportError for each way it fails.
  async #get(url, accept, label, notFound) {
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), TIMEOUT_MS);
    try {
      let response;
      try {
        // No cookies and no referrer: the site learns what is asked, nothing of the page.
        response = await this.#fetch(url, {
          headers: { Accept: accept }, signal: controller.signal, credentials: 'omit', referrerPolicy: 'no-referrer',
        });
      } catch {
        throw new ImportError('offline', controller.signal.aborted
          ? `${label} did not answer within ${TIMEOUT_MS / 1000} seconds: try again later.`
          : `${label} cannot be reached: this device seems to be offline.`);
      }
      if (response.status === 404) throw new ImportError('not-found', notFound);
      if (response.status === 429) {
        const wait = retrySeconds(response.headers.get('Retry-After'), this.#now());
        throw new ImportError('rate-limit', `${label} is refusing requests for a while (too many were made): ` +
          `try again in ${waitText(wait)}.`, wait);
      }
      if (!response.ok) throw new ImportError('http', `${label} answered with an error (HTTP ${response.status}): try again later.`);
      try {
        return await response.text();
      } catch {
        throw new ImportError('offline', `The answer of ${label} broke off: try again.`);
      }
    } finally {
      clearTimeout(timer);
    }
  }

  #set(changes) {
    Object.assign(this.#state, changes);
    this.#onChange(this.state);
  }
}

// A Retry-After value (seconds, or an HTTP date) as seconds from now; the
// usual minute when there is none (a site's cross-origin answer may not
// show the header).
export function retrySeconds(value, now) {
  if (value && /^\s*\d+\s*$/.test(value)) return Number(value);
  const at = value ? Date.parse(value) : NaN;
  if (Number.isFinite(at)) return Math.max(1, Math.ceil((at - now) / 1000));
  return DEFAULT_WAIT_SECONDS;
}

function waitText(seconds) {
  if (seconds < 90) return seconds === 60 ? 'a minute' : `${seconds} seconds`;
  return `${Math.ceil(seconds / 60)} minutes`;
}

function malformed(label) {
  return new ImportError('malformed', `The answer of ${label} could not be read: it is not what the site sends. Try again later.`);
}

function parseJson(text, label) {
  try {
    return JSON.parse(text);
  } catch {
    throw malformed(label);
  }
}

// The PGN checked with the rules, so that the page gets only a game it can
// load; a variant's game is refused by name.
function checkedPgn(text, label) {
  // Before the rules: a variant's FEN or castling may not even read.
  const variant = /^\s*\[Variant\s+"([^"]*)"\s*\]/m.exec(String(text));
  if (variant && !/^(standard|from position)$/i.test(variant[1])) {
    throw new ImportError('input', `That game is ${variant[1]}, which this page does not play.`);
  }
  const chess = new Chess();
  try {
    chess.loadPgn(String(text));
  } catch {
    throw malformed(label);
  }
  if (chess.history().length === 0 && !chess.getHeaders().FEN) throw malformed(label);
  return String(text);
}

function dateText(ms) {
  const date = new Date(Number(ms));
  return Number.isFinite(date.getTime()) ? date.toISOString().slice(0, 10) : '?';
}

function minutes(seconds) {
  if (seconds % 60 === 0) return String(seconds / 60);
  return seconds < 60 ? `${seconds}s` : String(Math.round((seconds / 60) * 10) / 10);
}

function lichessClock(game) {
  if (game.clock && Number.isFinite(game.clock.initial)) return `${minutes(game.clock.initial)}+${game.clock.increment || 0}`;
  if (Number.isFinite(game.daysPerTurn)) return `${game.daysPerTurn} day${game.daysPerTurn === 1 ? '' : 's'}/move`;
  return '\u2013';
}

// chess.com's time_control: "600" (seconds), "180+2", or "1/86400" (a
// move in a day, for daily games).
function chessComClock(text) {
  const daily = /^1\/(\d+)$/.exec(text);
  if (daily) {
    const days = Number(daily[1]) / 86400;
    return `${days} day${days === 1 ? '' : 's'}/move`;
  }
  const live = /^(\d+)(?:\+(\d+))?$/.exec(text);
  return live ? `${minutes(Number(live[1]))}+${live[2] || 0}` : '\u2013';
}
