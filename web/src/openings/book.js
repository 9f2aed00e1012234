// The book of named openings: each named position with its ECO code and
// name. A position is its FEN without the two move counters (placement,
// side to move, castling rights, en-passant square), so that a game that
// reaches a named position by another move order is named the same.
//
// The book travels in a compact text form, a line per position:
//   placement side castling en-passant <TAB> ECO <TAB> name
// which compile.js makes from the opening lists at build time (replaying
// their moves is too slow for a page that has just started). No DOM and no
// node API: the page and morvane-review share it.

// The FEN's first four fields, the position without its move counters.
export function positionKey(fen) {
  return String(fen).trim().split(/\s+/).slice(0, 4).join(' ');
}

const KEY_SHAPE = /^[1-8pnbrqkPNBRQK/]+ [wb] (-|[KQkq]{1,4}) (-|[a-h][36])$/;
const ECO_SHAPE = /^[A-E]\d\d$/;

export class OpeningBook {
  #byKey = new Map();  // position key -> { eco, name }

  // The book from its compact text; throws on a line that is not of the
  // form, since a half-read book would name positions wrongly unseen.
  static fromText(text) {
    const book = new OpeningBook();
    String(text).split('\n').forEach((line, index) => {
      if (line === '') return;
      const [key, eco, name, extra] = line.split('\t');
      if (extra !== undefined || !KEY_SHAPE.test(key || '') || !ECO_SHAPE.test(eco || '') || !name) {
        throw new Error(`the opening book's line ${index + 1} is not "position, ECO, name"`);
      }
      if (!book.#byKey.has(key)) book.#byKey.set(key, { eco, name });
    });
    return book;
  }

  get size() {
    return this.#byKey.size;
  }

  // The name of exactly this position: { eco, name }, or null.
  at(fen) {
    return this.#byKey.get(positionKey(fen)) || null;
  }

  // The opening of a game looked at after ply moves, fens being the
  // position before each move and after the last: the last named position
  // among the first ply + 1, as { eco, name, ply }, or null when the game
  // has passed through none.
  name(fens, ply = fens.length - 1) {
    for (let at = Math.min(ply, fens.length - 1); at >= 0; --at) {
      const named = this.at(fens[at]);
      if (named) return { ...named, ply: at };
    }
    return null;
  }
}
