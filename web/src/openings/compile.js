// The opening lists (web/data/openings/*.tsv: ECO code, name, moves as
// PGN, under a header line) made into the book's compact text form (see
// book.js), at build time: each line's moves are played with chess.js and
// the position they reach keeps the line's name. The first line to name a
// position keeps it, so that the book does not depend on which of two
// names came last.
//
// files: [{ name, text }] in order. Throws, naming the file and the line,
// on a row that is not of the form or whose moves are not legal.
import { Chess } from 'chess.js';
import { positionKey } from './book.js';

const HEADER = 'eco\tname\tpgn';

export function compileBook(files) {
  const fenAfter = new Map([['', new Chess().fen()]]);  // moves played so far -> position
  const lines = [];
  const named = new Set();
  for (const { name: file, text } of files) {
    const rows = text.split('\n');
    if (rows[0] !== HEADER) throw new Error(`${file}: the first line is not "${HEADER.replace(/\t/g, '\\t')}"`);
    rows.slice(1).forEach((row, index) => {
      if (row.trim() === '') return;
      const where = `${file}, line ${index + 2}`;
      const [eco, name, pgn, extra] = row.split('\t');
      if (extra !== undefined || !/^[A-E]\d\d$/.test(eco) || !name || !pgn) throw new Error(`${where}: not "ECO, name, moves"`);
      const key = positionKey(play(pgn, fenAfter, where));
      if (named.has(key)) return;
      named.add(key);
      lines.push(`${key}\t${eco}\t${name}`);
    });
  }
  return `${lines.join('\n')}\n`;
}

// The FEN after a line's moves, from the positions of the lines before
// that share its first moves (replaying with chess.js is slow).
function play(pgn, fenAfter, where) {
  const sans = pgn.trim().split(/\s+/).filter((token) => !/^\d+\.+$/.test(token));
  let played = '';
  for (const san of sans) {
    const next = played ? `${played} ${san}` : san;
    if (!fenAfter.has(next)) {
      const chess = new Chess(fenAfter.get(played));
      try {
        chess.move(san);
      } catch {
        throw new Error(`${where}: ${san} is not legal after "${played}"`);
      }
      fenAfter.set(next, chess.fen());
    }
    played = next;
  }
  return fenAfter.get(played);
}
