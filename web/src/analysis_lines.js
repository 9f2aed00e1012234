// The engine's lines for the position searched, as the analysis shows them:
// one per rank (the report's "multipv k"; a report without it is the first
// line), best first. An iteration reports its lines one after the other, so
// a rank's line stays until the next iteration reports that rank: between
// two reports the panel shows the new lines and the rest of the old ones,
// never fewer. Where the position has fewer moves than lines asked for, the
// engine reports fewer, and only those show.
// The most lines the engine reports; a rank beyond is not a line of its.
const MOST_LINES = 64;

export class AnalysisLines {
  #byRank = [];  // at rank - 1

  clear() {
    this.#byRank = [];
  }

  // A parsed info record (uci.js), with whatever the page added to it; true
  // when it is a line (it has a score and a depth), now kept at its rank.
  add(record) {
    if (!record.score || record.depth === undefined) return false;
    const rank = record.multipv === undefined ? 1 : record.multipv;
    if (!Number.isInteger(rank) || rank < 1 || rank > MOST_LINES) return false;
    this.#byRank[rank - 1] = { ...record, rank };
    return true;
  }

  // The lines, best first, each the record as added with its rank.
  get lines() {
    return this.#byRank.filter(Boolean);
  }

  // The first line, or null before any.
  get best() {
    return this.#byRank[0] || null;
  }

  // The line of a rank, or null.
  line(rank) {
    return this.#byRank[rank - 1] || null;
  }
}
