// The opening names under node: the book compiled from web/data/openings
// as the builds compile it, the lookup by position (transpositions, a game
// past the book, a game from another start), and the shipped form read
// back gzipped and plain.
//
//   node --test tests/web/openings_test.mjs
import { test, describe, before } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { root, Chess } from './browser.mjs';
import { OpeningBook, positionKey } from '../../web/src/openings/book.js';
import { compileBook } from '../../web/src/openings/compile.js';
import { bookFromBytes } from '../../web/src/openings/load.js';
import { openingOfLine } from '../../web/src/openings/line.js';

const DATA = join(root, 'web', 'data', 'openings');
const KIWIPETE = 'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1';

// The positions of a game given in SAN: before each move and after the last.
function fensOf(sans, fen) {
  const chess = new Chess(fen);
  const fens = [chess.fen()];
  for (const san of sans.split(' ').filter((token) => !/^\d+\.$/.test(token))) {
    chess.move(san);
    fens.push(chess.fen());
  }
  return fens;
}

// The list's own row for a line of moves: [eco, name].
function listed(moves) {
  for (const file of readdirSync(DATA).filter((name) => name.endsWith('.tsv'))) {
    const row = readFileSync(join(DATA, file), 'utf8').split('\n').find((line) => line.endsWith(`\t${moves}`));
    if (row) return row.split('\t').slice(0, 2);
  }
  return null;
}

describe('the book from the lists', () => {
  let text;
  let book;
  before(() => {
    const files = readdirSync(DATA).filter((name) => name.endsWith('.tsv')).sort()
      .map((name) => ({ name, text: readFileSync(join(DATA, name), 'utf8') }));
    text = compileBook(files);
    book = OpeningBook.fromText(text);
  });

  test('every row of the lists names its own position', () => {
    const rows = readdirSync(DATA).filter((name) => name.endsWith('.tsv'))
      .flatMap((name) => readFileSync(join(DATA, name), 'utf8').split('\n').slice(1).filter(Boolean));
    assert.equal(book.size, rows.length, 'no two rows reach the same position');
    assert.equal(text.split('\n').filter(Boolean).length, rows.length);
  });

  test('a game is named by the last named position it passed through', () => {
    const sicilian = listed('1. e4 c5 2. Nf3 d6 3. d4');
    const najdorf = listed('1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6');
    assert.deepEqual(sicilian, ['B50', 'Sicilian Defense']);
    const cases = [
      { what: 'the line as the list gives it', moves: '1. e4 c5 2. Nf3 d6 3. d4', want: sicilian, ply: 5 },
      // By other move orders, through other names on the way.
      { what: 'a transposition', moves: '1. Nf3 d6 2. e4 c5 3. d4', want: sicilian, ply: 5 },
      { what: 'another transposition', moves: '1. d4 c5 2. e4 d6 3. Nf3', want: sicilian, ply: 5 },
      // King and rook moves that give up castling: positions no list names.
      { what: 'past the book', moves: `${'1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6'} 6. Kd2 Ra7 7. Ke1 Ra8`, want: najdorf, ply: 10 },
      { what: 'looked at before the end', moves: '1. e4 c5 2. Nf3 d6 3. d4', at: 2, want: listed('1. e4 c5'), ply: 2 },
      { what: 'the start looked at', moves: '1. e4 c5', at: 0, want: null },
      { what: 'a game from a FEN not in the book', fen: KIWIPETE, moves: '1. Qf4 Bxe2 2. Kxe2 O-O', want: null },
      { what: 'a game from a named position', fen: fensOf('1. e4 c5')[2], moves: '2. Nf3', want: listed('1. e4 c5 2. Nf3'), ply: 1 },
    ];
    for (const { what, fen, moves, at, want, ply } of cases) {
      const fens = fensOf(moves, fen);
      const named = book.name(fens, at ?? fens.length - 1);
      assert.deepEqual(named && [named.eco, named.name], want, what);
      if (want) assert.equal(named.ply, ply, what);
    }
  });

  test('a game given in uci moves, as morvane-review reads it, is named the same', () => {
    const named = openingOfLine(book, new Chess().fen(), ['g1f3', 'd7d6', 'e2e4', 'c7c5', 'd2d4']);
    assert.deepEqual([named.eco, named.name], ['B50', 'Sicilian Defense']);
    assert.equal(openingOfLine(book, KIWIPETE, ['f3f4']), null);
  });

  test('the shipped form reads back gzipped, and plain as a host that unpacks it hands it over', async () => {
    const sicilian = fensOf('1. e4 c5 2. Nf3 d6 3. d4')[5];
    for (const bytes of [gzipSync(text, { level: 9 }), Buffer.from(text, 'utf8')]) {
      const read = await bookFromBytes(new Uint8Array(bytes));
      assert.equal(read.size, book.size);
      assert.deepEqual(read.at(sicilian), { eco: 'B50', name: 'Sicilian Defense' });
    }
    // The names keep their letters: "Kádas", not mojibake.
    assert.match(text, /\tA00\tKádas Opening\n/);
  });
});

describe('the book\'s own checks', () => {
  const header = 'eco\tname\tpgn';

  test('a position is its FEN without the move counters', () => {
    assert.equal(positionKey(' rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR  b KQkq - 0 1 '),
      'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -');
  });

  test('the first row to name a position keeps it, across files', () => {
    const files = [
      { name: 'a.tsv', text: `${header}\nC20\tKing's Pawn Game\t1. e4 e5\nC44\tFirst\t1. e4 e5 2. Nf3 Nc6\n` },
      { name: 'b.tsv', text: `${header}\nC44\tSecond\t1. Nf3 Nc6 2. e4 e5\n` },
    ];
    const book = OpeningBook.fromText(compileBook(files));
    assert.equal(book.size, 2);
    assert.equal(book.at(fensOf('1. Nf3 Nc6 2. e4 e5')[4]).name, 'First');
  });

  test('a broken list or book is refused, naming the place', () => {
    const lists = [
      { text: 'eco name pgn\nA00\tX\t1. e4\n', says: /a\.tsv: the first line/ },
      { text: `${header}\nA00\tX\t1. e4 e5 2. Ke3\n`, says: /a\.tsv, line 2: Ke3 is not legal after "e4 e5"/ },
      { text: `${header}\nA00\tX\n`, says: /a\.tsv, line 2: not "ECO, name, moves"/ },
      { text: `${header}\nZ99\tX\t1. e4\n`, says: /line 2/ },
    ];
    for (const { text, says } of lists) assert.throws(() => compileBook([{ name: 'a.tsv', text }]), says);
    const key = positionKey(fensOf('1. e4')[1]);
    for (const line of [`${key}\tB00`, `not a fen\tB00\tX`, `${key}\tB00\tX\textra`, `${key}\tb00\tX`]) {
      assert.throws(() => OpeningBook.fromText(`${key}\tB00\tKing's Pawn\n${line}\n`), /line 2/, line);
    }
  });
});
