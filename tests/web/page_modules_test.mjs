// The page's modules under node: the reading of the engine's replies (and
// the analysis's lines kept from the native engine's own, build/morvane),
// the checks on what a person types, and the engine client's serialising of
// searches against a stand-in worker that behaves as the engine does
// (every line but "stop" and "quit" dropped while it searches).
//
//   node --test tests/web/page_modules_test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import CommandQueue from '../../src/platform/web/command_queue.js';
import { parseLine } from '../../web/src/uci.js';
import { whiteScore, formatScore } from '../../web/src/score.js';
import { checkFen, Game, lineToSan, START_FEN } from '../../web/src/game.js';
import { EngineClient } from '../../web/src/engine_client.js';
import { Settings } from '../../web/src/settings.js';
import { AnalysisLines } from '../../web/src/analysis_lines.js';
import { wantedSearch } from '../../web/src/engine_conductor.js';
import { readGame } from '../../web/review/pgn_read.js';
import { writeGame } from '../../web/review/pgn_write.js';
import { save, load } from '../../web/src/storage.js';

describe('the engine replies', () => {
  test('info lines read with their doubled and trailing spaces', () => {
    assert.deepEqual(parseLine('info  nps 2900 depth 7 seldepth 9 score cp -35 nodes 59850 pv g1f3 g8f6 e7e8q \n'), {
      kind: 'info', nps: 2900, depth: 7, seldepth: 9, score: { cp: -35 }, nodes: 59850, pv: ['g1f3', 'g8f6', 'e7e8q'],
    });
    assert.deepEqual(parseLine('info  nps 0 depth 3 seldepth 3 score mate -3 nodes 12 pv a1a2 b3b2 a2a1 ').score, { mate: -3 });
    assert.deepEqual(parseLine('info  nps 0 depth 1 seldepth 0 score mate 0 nodes 1 pv ').pv, []);
    assert.deepEqual(parseLine('info currmove e2e4 currmovenumber 3 depth 5'), { kind: 'currmove', move: 'e2e4', number: 3, depth: 5 });
    // With several lines asked for, each says its rank before the score.
    assert.deepEqual(parseLine('info  nps 70870 depth 6 seldepth 9 multipv 3 score cp 0 nodes 22395 pv d2d3 e7e5 '), {
      kind: 'info', nps: 70870, depth: 6, seldepth: 9, multipv: 3, score: { cp: 0 }, nodes: 22395, pv: ['d2d3', 'e7e5'],
    });
  });

  test('bestmove, handshake and the unknown', () => {
    assert.deepEqual(parseLine('bestmove a7a8q\n'), { kind: 'bestmove', move: 'a7a8q' });
    assert.deepEqual(parseLine('bestmove 0000'), { kind: 'bestmove', move: null });
    assert.equal(parseLine('uciok ').kind, 'uciok');
    assert.equal(parseLine('readyok ').kind, 'readyok');
    assert.equal(parseLine('\n').kind, 'blank');
    assert.deepEqual(parseLine('id name Morvane x'), { kind: 'id', field: 'name', value: 'Morvane x' });
    assert.equal(parseLine('WARNING ! Unknown command').kind, 'other');
  });

  test('scores turn to White\'s side, mates counted in moves', () => {
    const cases = [
      { score: { cp: 35 }, turn: 'w', text: '+0.35' },
      { score: { cp: 35 }, turn: 'b', text: '\u22120.35' },
      { score: { cp: 0 }, turn: 'b', text: '0.00' },
      { score: { mate: 3 }, turn: 'w', text: '#2' },
      { score: { mate: 3 }, turn: 'b', text: '#-2' },
      { score: { mate: -4 }, turn: 'b', text: '#2' },
      { score: { mate: 1 }, turn: 'w', text: '#1' },
    ];
    for (const { score, turn, text } of cases) assert.equal(formatScore(whiteScore(score, turn)), text, JSON.stringify({ score, turn }));
  });
});

describe('the analysis lines', () => {
  const ENGINE = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'morvane');
  const info = (depth, multipv, cp, move) => ({ kind: 'info', depth, seldepth: depth, multipv, score: { cp }, nodes: 1, pv: [move] });
  const shown = (lines) => lines.lines.map((line) => [line.rank, line.depth, line.pv[0]]);

  test('best first whatever order the ranks come in; a deeper iteration replaces each rank as it reports it', () => {
    const lines = new AnalysisLines();
    const steps = [
      { add: info(5, 2, 10, 'g1f3'), shows: [[2, 5, 'g1f3']] },
      { add: info(5, 3, 5, 'd2d4'), shows: [[2, 5, 'g1f3'], [3, 5, 'd2d4']] },
      { add: info(5, 1, 20, 'e2e4'), shows: [[1, 5, 'e2e4'], [2, 5, 'g1f3'], [3, 5, 'd2d4']] },
      // The next iteration: until it reports a rank, that rank's line of
      // the one before stays.
      { add: info(6, 1, 15, 'd2d4'), shows: [[1, 6, 'd2d4'], [2, 5, 'g1f3'], [3, 5, 'd2d4']] },
      { add: info(6, 2, 12, 'e2e4'), shows: [[1, 6, 'd2d4'], [2, 6, 'e2e4'], [3, 5, 'd2d4']] },
      { add: info(6, 3, 3, 'c2c4'), shows: [[1, 6, 'd2d4'], [2, 6, 'e2e4'], [3, 6, 'c2c4']] },
    ];
    for (const { add, shows } of steps) {
      assert.equal(lines.add(add), true);
      assert.deepEqual(shown(lines), shows, JSON.stringify(add));
    }
    assert.equal(lines.best.pv[0], 'd2d4');
    assert.equal(lines.line(3).score.cp, 3);
    // What is not a line changes nothing: no score, no depth, a rank out of
    // the engine's range; a report without a rank is the first line.
    for (const record of [{ kind: 'currmove', move: 'e2e4', depth: 7 }, { kind: 'info', depth: 7, pv: [] },
      { ...info(7, 1, 0, 'a2a3'), depth: undefined }, info(7, 0, 0, 'a2a3'), info(7, 65, 0, 'a2a3'), info(7, 1.5, 0, 'a2a3')]) {
      assert.equal(lines.add(record), false, JSON.stringify(record));
    }
    assert.deepEqual(shown(lines), [[1, 6, 'd2d4'], [2, 6, 'e2e4'], [3, 6, 'c2c4']]);
    lines.add(info(7, undefined, 30, 'b1c3'));
    assert.deepEqual(shown(lines)[0], [1, 7, 'b1c3']);
    lines.clear();
    assert.deepEqual([lines.lines, lines.best], [[], null]);
  });

  test('from the engine\'s own replies: the last iteration\'s lines, as many as asked or as the position has moves', () => {
    assert.ok(existsSync(ENGINE), `no ${ENGINE}: make build`);
    const cases = [
      { fen: START_FEN, asked: 3, legal: 20 },
      { fen: START_FEN, asked: 1, legal: 20 },
      // Two moves only: two lines of three asked for.
      { fen: '7k/8/8/8/8/6pp/2r4P/K7 w - - 0 1', asked: 3, legal: 2 },
      { fen: '7k/8/8/8/8/7p/2r4P/K7 w - - 0 1', asked: 5, legal: 1 },
    ];
    for (const { fen, asked, legal } of cases) {
      const input = `setoption name MultiPV value ${asked}\nposition fen ${fen}\ngo depth 5\n`;
      const records = execFileSync(ENGINE, { input }).toString().trim().split('\n').map(parseLine);
      const lines = new AnalysisLines();
      for (const record of records) lines.add(record);
      const last = records.filter((record) => record.kind === 'info' && record.depth === 5 && record.score);
      assert.equal(last.length, Math.min(asked, legal), `${fen}, ${asked} asked`);
      assert.equal(last.some((record) => 'multipv' in record), asked > 1, 'ranked only when several are asked for');
      assert.deepEqual(lines.lines.map((line) => [line.rank, line.depth, line.score, line.pv]),
        last.map((record, index) => [index + 1, 5, record.score, record.pv]), `${fen}, ${asked} asked`);
      assert.equal(lines.best.pv[0], records.at(-1).move, 'the best line\'s move is the best move');
    }
  });
});

describe('what a person types', () => {
  test('a FEN is refused with a reason when it is malformed or not a legal position', () => {
    const cases = [
      { fen: '', says: /empty/ },
      { fen: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1', says: /8 '\/'-delimited rows/ },
      { fen: 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1', says: /side-to-move/ },
      { fen: 'rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1', says: /too many squares|invalid/ },
      { fen: '4k3/8/8/8/8/8/4R3/4K3 w - - 0 1', says: /not to move is in check/ },
      { fen: '4k3/8/8/8/8/8/8/4K2K w - - 0 1', says: /too many white kings/ },
      { fen: '4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1', says: /more than eight pawns/ },
      { fen: 'QQQQQQQQ/QQ6/8/8/8/8/8/K6k w - - 0 1', says: /more pieces than pawns could promote to/ },
    ];
    for (const { fen, says } of cases) assert.throws(() => checkFen(fen), says, fen);
  });

  test('a FEN keeps only the castling rights whose king and rook are at home', () => {
    assert.equal(checkFen('  r3k2r/8/8/8/8/8/8/4K3   w KQkq - 0 1 '), 'r3k2r/8/8/8/8/8/8/4K3 w kq - 0 1');
    assert.equal(checkFen('4k3/8/8/8/8/8/8/R3K3 w KQ - 0 1'), '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1');
    const game = new Game('r3k2r/8/8/8/8/8/8/4K3 w KQkq - 0 1');
    assert.equal(game.play('e1', 'g1'), null, 'no castling without the rook');
  });

  test('a PGN is refused with a reason, and read with its FEN tag', () => {
    assert.throws(() => Game.fromPgn(''), /empty/);
    assert.throws(() => Game.fromPgn('1. e4 e5 2. Ke3'), /Ke3 is not a legal move/);
    assert.throws(() => Game.fromPgn('hello there'), /Not a valid PGN/);
    assert.throws(() => Game.fromPgn('[FEN "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1"]\n\n1. Kd2 *'), /not to move is in check/);
    const game = Game.fromPgn('[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1"]\n\n1. O-O-O Ke7 *');
    assert.deepEqual(game.moves.map((move) => move.uci), ['e1c1', 'e8e7']);
    assert.deepEqual(game.enginePosition, { fen: '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1', moves: ['e1c1', 'e8e7'] });
  });

  test('a game round-trips through PGN and storage, and a move at an earlier ply drops the rest', () => {
    const game = new Game();
    for (const [from, to] of [['e2', 'e4'], ['e7', 'e5'], ['g1', 'f3']]) assert.ok(game.play(from, to));
    assert.deepEqual(Game.fromPgn(game.pgn()).moves.map((move) => move.san), ['e4', 'e5', 'Nf3']);
    game.goTo(1);
    const again = Game.fromJSON(JSON.parse(JSON.stringify(game)));
    assert.equal(again.ply, 1);
    assert.equal(again.fen, game.fen);
    assert.equal(Game.fromJSON({ startFen: START_FEN, moves: ['e2e5'] }), null);
    assert.ok(game.play('c7', 'c5'));
    assert.deepEqual(game.moves.map((move) => move.san), ['e4', 'c5']);
    assert.equal(game.ply, 2);
  });

  test('a loaded game keeps its tags, comments and result in the PGN the page writes, and through storage', () => {
    const text = '[Event "Club"]\n[White "A"]\n[Black "B"]\n[Result "1-0"]\n[Annotator "C"]\n\n' +
      '{ Opening } 1. e4 $1 { good } e5 (1... c5 2. Nf3) 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n';
    const game = Game.fromPgn(text);
    game.source = readGame(text);
    // As loaded: the bytes morvane-review writes for the same text.
    assert.equal(writeGame(game.pgnRecord({ Event: 'Morvane page', Result: '1-0' })), writeGame(readGame(text)));
    // Kept across a reload, set aside or not.
    const items = new Map();
    globalThis.localStorage = { getItem: (key) => items.get(key) ?? null, setItem: (key, value) => items.set(key, value) };
    save(new Game(), new Settings({}, () => {}), game);
    const { kept } = load();
    assert.equal(writeGame(kept.pgnRecord()), writeGame(readGame(text)));
    const stored = Game.fromJSON(JSON.parse(JSON.stringify(game)));
    assert.equal(writeGame(stored.pgnRecord()), writeGame(readGame(text)));
    // Changed, it keeps what still holds: its tags, the comments of the
    // moves still played; the result is the board's, in the tag too.
    game.takeBack(3);
    assert.ok(game.play('g1', 'f3'));
    const changed = writeGame(game.pgnRecord());
    assert.match(changed, /^\[Event "Club"\]\n\[White "A"\]\n\[Black "B"\]\n\[Result "\*"\]\n\[Annotator "C"\]\n\n/);
    assert.match(changed, /\{ Opening \} 1\. e4 \$1 \{ good \} 1\.\.\. e5 \(1\.\.\. c5 2\. Nf3\) 2\. Qh5 Nc6 3\. Nf3 \*\n\n$/);
    // A stored record that does not hold is dropped, the game kept.
    const broken = [{ result: '2-0' }, { moves: [{ san: 'e4', uci: 'e2e4', nags: [], comment: 3, variations: [] }] },
      { startFen: '8/8/8/8/8/8/8/K1k5 w - - 0 1' }, { tags: [['Event']] }];
    for (const change of broken) {
      const data = JSON.parse(JSON.stringify(stored));
      data.source = { ...data.source, ...change };
      const back = Game.fromJSON(data);
      assert.equal(back.source, null, JSON.stringify(change));
      assert.equal(back.moves.length, 7);
    }
  });

  test('an engine line reads in SAN up to its first move that is not legal', () => {
    assert.deepEqual(lineToSan(START_FEN, ['e2e4', 'e7e5', 'g1f3', 'b8c6', 'f1b5']), ['e4', 'e5', 'Nf3', 'Nc6', 'Bb5']);
    assert.deepEqual(lineToSan('4k3/P7/8/8/8/8/8/4K3 w - - 0 1', ['a7a8q', 'e8d7', 'a8a1', 'e1e2']), ['a8=Q+', 'Kd7', 'Qa1']);
  });
});

// A stand-in for engine_worker.js: reads the command queue as the engine
// does, answers the handshake, and while "searching" drops every line but
// "stop" and "quit". Every line it reads lands in `read`, with what it did.
class FakeEngineWorker {
  static last = null;

  constructor() {
    this.read = [];
    this.searching = false;
    this.buffered = '';
    FakeEngineWorker.last = this;
  }

  postMessage({ queue }) {
    const reader = CommandQueue.createReader(queue);
    this.timer = setInterval(() => {
      while (reader.waiting()) {
        const byte = reader.readByte();
        if (byte === 10) {
          this.line(this.buffered);
          this.buffered = '';
        } else {
          this.buffered += String.fromCharCode(byte);
        }
      }
    }, 2);
  }

  terminate() {
    clearInterval(this.timer);
  }

  say(text) {
    this.onmessage({ data: { fd: 1, bytes: new TextEncoder().encode(text + '\n') } });
  }

  line(line) {
    if (this.searching && line !== 'stop' && line !== 'quit') {
      this.read.push(`dropped ${line}`);
      return;
    }
    this.read.push(line);
    if (line === 'uci') {
      this.say('id name Fake');
      this.say('uciok ');
    } else if (line === 'isready') {
      this.say('readyok ');
      this.say('');
    } else if (line.startsWith('go')) {
      this.searching = true;
      this.say('info  nps 1 depth 1 seldepth 1 score cp 12 nodes 1 pv e2e4 ');
      if (line === 'go depth 1') this.bestMove();
    } else if (line === 'stop' && this.searching) {
      this.say('info  nps 1 depth 2 seldepth 1 score cp 999 nodes 1 pv d2d4 ');
      this.bestMove();
    }
  }

  bestMove() {
    this.searching = false;
    this.say('bestmove e2e4');
  }

  exit(code) {
    this.onmessage({ data: { fd: 2, bytes: new TextEncoder().encode('out of memory\n') } });
    this.onmessage({ data: { exit: code } });
  }
}

describe('the engine client', () => {
  const start = { fen: START_FEN, moves: [] };
  // A client that loses a search leaves its promise open: time out.
  const BOUNDED = { timeout: 10000 };

  function startClient() {
    globalThis.crossOriginIsolated = true;
    globalThis.Worker = FakeEngineWorker;
    const states = [];
    const client = new EngineClient('engine_worker.js', (state, detail) => states.push([state, detail]));
    client.start();
    return { client, states, engine: FakeEngineWorker.last };
  }

  const waitFor = async (check) => {
    for (let i = 0; i < 500 && !check(); ++i) await new Promise((resolve) => setTimeout(resolve, 2));
    assert.ok(check(), 'waited 1 s in vain');
  };

  test('a search asked for while another runs waits for its best move: nothing is dropped', BOUNDED, async () => {
    const { client, engine } = startClient();
    const infos = [];
    const first = client.search(start, { infinite: true }, (record) => infos.push(['first', record]));
    await waitFor(() => client.state === 'searching');
    const second = client.search({ fen: START_FEN, moves: ['e2e4'] }, { depth: 1 }, (record) => infos.push(['second', record]));
    assert.deepEqual(await first, { bestmove: null, stopped: true, superseded: true });
    assert.deepEqual(await second, { bestmove: 'e2e4', stopped: false, superseded: false });
    client.shutdown();
    assert.deepEqual(engine.read, [
      'uci', 'setoption name Hash value 32', 'isready',
      `position fen ${START_FEN}`, 'go infinite', 'stop',
      `position fen ${START_FEN} moves e2e4`, 'go depth 1',
    ]);
    // The interrupted iteration's report after "stop" is not passed on.
    assert.deepEqual(infos.map(([which, record]) => [which, record.score.cp]), [['first', 12], ['second', 12]]);
  });

  test('a review\'s new game waits for the running search, goes out before any search, and the page\'s table comes back after', BOUNDED, async () => {
    const { client, engine } = startClient();
    const page = client.search(start, { infinite: true });
    await waitFor(() => client.state === 'searching');
    // The review: the page's search cancelled, a new game, one position.
    client.cancel();
    const ready = client.newGame(16);
    const result = client.analyse({ fen: START_FEN, moves: ['e2e4'] }, { depth: 1 });
    assert.equal((await page).superseded, true);
    await ready;
    assert.deepEqual(await result, { score: { cp: 12 }, pv: ['e2e4'], shallower: null });
    // After it, the page's table, then its search again.
    client.resumeOwnTable();
    const again = client.search(start, { depth: 1 });
    assert.equal(client.state, 'readying');
    assert.equal((await again).bestmove, 'e2e4');
    client.shutdown();
    assert.deepEqual(engine.read.slice(3), [
      `position fen ${START_FEN}`, 'go infinite', 'stop',
      'setoption name Hash value 16', 'ucinewgame', 'isready', `position fen ${START_FEN} moves e2e4`, 'go depth 1',
      'setoption name Hash value 32', 'ucinewgame', 'isready', `position fen ${START_FEN}`, 'go depth 1',
    ]);
    // An engine that dies while it makes ready fails the new game.
    const second = startClient();
    await waitFor(() => second.client.state === 'idle');
    const lost = second.client.newGame(16);
    second.engine.exit(1);
    await assert.rejects(lost, /stopped before it was ready/);
    await assert.rejects(second.client.newGame(16), /not running/);
  });

  test('the lines go out between searches when they change: before the analysis\'s, one for a review or a practice, again after a restart', BOUNDED, async () => {
    const { client, engine } = startClient();
    const three = { infinite: true, lines: 3 };
    const afterE4 = { fen: START_FEN, moves: ['e2e4'] };
    const analysis = client.search(start, three);
    await waitFor(() => client.state === 'searching');
    // The analysis moves on: the same lines, no option.
    const next = client.search(afterE4, three);
    assert.equal((await analysis).superseded, true);
    await waitFor(() => engine.read.at(-1) === 'go infinite');
    // A review: its search has one line; the analysis's come back after it.
    client.cancel();
    const ready = client.newGame(16);
    const reviewed = client.analyse(afterE4, { depth: 1 });
    assert.equal((await next).superseded, true);
    await ready;
    assert.deepEqual(await reviewed, { score: { cp: 12 }, pv: ['e2e4'], shallower: null });
    client.resumeOwnTable();
    const resumed = client.search(start, three);
    await waitFor(() => client.state === 'searching');
    // A practice's search: one line again.
    const practice = client.search(afterE4, { depth: 1 });
    assert.equal((await practice).bestmove, 'e2e4');
    assert.equal((await resumed).superseded, true);
    assert.deepEqual(engine.read.slice(3), [
      'setoption name MultiPV value 3', `position fen ${START_FEN}`, 'go infinite', 'stop',
      `position fen ${START_FEN} moves e2e4`, 'go infinite', 'stop',
      'setoption name Hash value 16', 'ucinewgame', 'isready',
      'setoption name MultiPV value 1', `position fen ${START_FEN} moves e2e4`, 'go depth 1',
      'setoption name Hash value 32', 'ucinewgame', 'isready',
      'setoption name MultiPV value 3', `position fen ${START_FEN}`, 'go infinite', 'stop',
      'setoption name MultiPV value 1', `position fen ${START_FEN} moves e2e4`, 'go depth 1',
    ]);
    // A restarted engine has one line: the analysis says its own again.
    client.restart();
    const fresh = FakeEngineWorker.last;
    client.search(start, three);
    await waitFor(() => client.state === 'searching');
    client.shutdown();
    assert.deepEqual(fresh.read, [
      'uci', 'setoption name Hash value 32', 'isready', 'setoption name MultiPV value 3', `position fen ${START_FEN}`, 'go infinite',
    ]);
  });

  test('a time per move is an infinite search stopped from the page', BOUNDED, async () => {
    const { client, engine } = startClient();
    const began = performance.now();
    const answer = await client.search(start, { movetime: 60 });
    assert.ok(performance.now() - began >= 55);
    assert.deepEqual(answer, { bestmove: 'e2e4', stopped: true, superseded: false });
    client.shutdown();
    assert.deepEqual(engine.read.slice(-3), [`position fen ${START_FEN}`, 'go infinite', 'stop']);
  });

  test('an engine that exits fails with its last words, and a restart brings up a new one', BOUNDED, async () => {
    const { client, states, engine } = startClient();
    const search = client.search(start, { infinite: true });
    await waitFor(() => client.state === 'searching');
    engine.exit(1);
    assert.deepEqual(states.at(-1), ['failed', 'The engine stopped (exit code 1): out of memory']);
    assert.equal((await search).superseded, true);
    client.restart();
    assert.notEqual(FakeEngineWorker.last, engine);
    assert.equal((await client.search(start, { depth: 1 })).bestmove, 'e2e4');
    client.shutdown();
  });

  test('without cross-origin isolation the client says so and starts nothing', () => {
    globalThis.crossOriginIsolated = false;
    FakeEngineWorker.last = null;
    const states = [];
    new EngineClient('engine_worker.js', (state, detail) => states.push([state, detail])).start();
    assert.equal(FakeEngineWorker.last, null);
    assert.equal(states[0][0], 'failed');
    assert.match(states[0][1], /not cross-origin isolated/);
  });
});

describe('the settings', () => {
  test('only values the page offers are kept, from storage and from set(), and every set() saves', () => {
    let saves = 0;
    const settings = new Settings({ mode: 'review?', human: 'b', time: 7, depth: 12, paused: 'yes', lines: 6, extra: 1 }, () => { saves += 1; });
    assert.deepEqual(settings.toJSON(), { mode: 'play', human: 'b', limit: 'time', time: 1000, depth: 12, orientation: 'w', paused: false, lines: 1 });
    settings.set({ mode: 'analyse', time: 2000, human: 'x' });
    assert.equal(saves, 1);
    assert.deepEqual([settings.mode, settings.time, settings.human], ['analyse', 2000, 'b']);
    settings.set({ limit: 'depth' });
    assert.deepEqual(settings.searchLimit, { depth: 12 });
    assert.deepEqual(new Settings(null, () => {}).searchLimit, { movetime: 1000 });
    settings.set({ lines: 5 });
    settings.set({ lines: '3' });
    assert.equal(settings.lines, 5);
    assert.equal(new Settings({ lines: 3 }, () => {}).lines, 3);
  });

  test('the analysis asks for the lines it shows; play, for one', () => {
    const game = new Game();
    const settings = new Settings({ mode: 'analyse', lines: 3, human: 'b', limit: 'depth', depth: 4 }, () => {});
    assert.deepEqual(wantedSearch(game, settings).limit, { infinite: true, lines: 3 });
    settings.set({ mode: 'play' });
    assert.deepEqual(wantedSearch(game, settings).limit, { depth: 4 });
  });
});
