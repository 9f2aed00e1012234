// The engine's replies read into plain records, and moves in the engine's
// notation (e2e4, a7a8q). The engine writes "info" with two spaces
// after the word and a space after every move of the line, so lines are
// split on runs of whitespace rather than on single spaces.

// One line of output as a record: { kind, ... }.
//   info      depth, seldepth, multipv (the line's rank among the iteration's
//             best, 1 first; only when several lines were asked for), score
//             { cp } or { mate } (plies, negative when the side to move is
//             mated), nodes, nps, pv (moves as e2e4)
//   currmove  move, number, depth
//   bestmove  move (null when the engine had no legal move)
//   uciok, readyok, id (name or author), option (text)
//   blank     the empty line the engine writes after "readyok "
//   other     text (warnings, anything not recognised)
export function parseLine(line) {
  const text = line.replace(/\r?\n$/, '');
  const words = text.trim().split(/\s+/);
  switch (words[0]) {
    case '':
      return { kind: 'blank' };
    case 'uciok':
      return { kind: 'uciok' };
    case 'readyok':
      return { kind: 'readyok' };
    case 'id':
      return { kind: 'id', field: words[1], value: words.slice(2).join(' ') };
    case 'option':
      return { kind: 'option', text };
    case 'bestmove':
      return { kind: 'bestmove', move: words[1] && words[1] !== '0000' ? words[1] : null };
    case 'info':
      return words[1] === 'currmove' ? parseCurrMove(words) : parseInfo(words);
    default:
      return { kind: 'other', text };
  }
}

function parseCurrMove(words) {
  const record = { kind: 'currmove', move: words[2] };
  for (let i = 3; i + 1 < words.length; i += 2) {
    if (words[i] === 'currmovenumber') record.number = Number(words[i + 1]);
    else if (words[i] === 'depth') record.depth = Number(words[i + 1]);
  }
  return record;
}

function parseInfo(words) {
  const record = { kind: 'info', pv: [] };
  for (let i = 1; i < words.length; ++i) {
    const word = words[i];
    if (word === 'pv') {
      record.pv = words.slice(i + 1);
      break;
    }
    if (word === 'score') {
      const kind = words[i + 1];
      const value = Number(words[i + 2]);
      if ((kind === 'cp' || kind === 'mate') && Number.isFinite(value)) record.score = { [kind]: value };
      i += 2;
    } else if (['depth', 'seldepth', 'multipv', 'nodes', 'nps', 'time'].includes(word)) {
      record[word] = Number(words[++i]);
    }
  }
  return record;
}

// A move as e2e4 or a7a8q into { from, to, promotion }.
export function parseMove(text) {
  const match = /^([a-h][1-8])([a-h][1-8])([qrbn])?$/.exec(text || '');
  if (!match) return null;
  return { from: match[1], to: match[2], promotion: match[3] };
}

export function moveText(move) {
  return move.from + move.to + (move.promotion || '');
}
