/* global __MORVANE_OPENINGS__ */
// morvane-review: reviews every game of a PGN file with the engine and
// writes each back annotated (see web/review/pgn_write.js), with the
// opening named in [ECO] and [Opening] tags where the game has none, and a
// summary of each game on standard error.
//
//   morvane-review [--depth N] [--jobs N] [--hash MB] [--engine COMMAND] [in.pgn] > out.pgn
//
// Each game's review depends on the game and the settings alone: the review
// runner (web/review/runner.js, which the page's review runs too) starts
// every game from an empty table of the stated size and sends its positions
// in game order, so that the output is the same bytes however the games are
// shared among processes or machines, and the same as the page's.
import { existsSync, readFileSync, writeSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { dirname, join } from 'node:path';
import { Engine, engineVersion } from './engine.js';
import { readGame, splitGames } from '../../web/review/pgn_read.js';
import { reviewGame } from '../../web/review/review.js';
import { DEFAULT_SETTING, REVIEW_HASH_MB, REVIEW_SETTINGS, ReviewRunner, clock, reviewDepths } from '../../web/review/runner.js';
import { writeGame } from '../../web/review/pgn_write.js';
import { OpeningBook } from '../../web/src/openings/book.js';
import { openingOfLine } from '../../web/src/openings/line.js';

const USAGE = `usage: morvane-review [options] [in.pgn] > out.pgn

Reviews every game of a PGN file (or of standard input) with the Morvane
engine and writes each back with the score after every move, the mistakes
marked with the better move, and each player's accuracy.

  --setting NAME   quick (the default) or thorough: how deep every position
                   is searched (${settingText('quick')} for quick,
                   ${settingText('thorough')} for thorough)
  --depth N        search every position to depth N instead, and a close
                   verdict up to depth N + ${reviewDepths(1).lookDepth - 1}
  --look-depth N   how deep a close verdict is searched again (N >= depth;
                   equal to it: never)
  --jobs N         engine processes, one game each at a time (default: the cores)
  --hash MB        each engine's table, emptied for every game (default ${REVIEW_HASH_MB})
  --engine CMD     the engine command, e.g. "node build-web/morvane.js"
                   (default: morvane beside this script, else on the PATH)
  --fresh-table    empty the table before every position, not every game
                   (slower; for measuring what the table saves)
  -h, --help       this text

Exit code: 0 every game reviewed, 1 some games written back unreviewed
(each named on standard error), 2 bad options, input or engine.`;

// A setting's depths in words, for the help.
function settingText(name) {
  const { depth, lookDepth } = REVIEW_SETTINGS[name];
  return `depth ${depth}, a close verdict again up to ${lookDepth}`;
}

const EXIT_SKIPPED = 1;
const EXIT_FAILED = 2;

function fail(message) {
  process.stderr.write(`morvane-review: ${message}\n`);
  process.exit(EXIT_FAILED);
}

// The command line as options; fails with a message on anything unknown.
function readOptions(args) {
  const options = {
    ...reviewDepths(DEFAULT_SETTING), jobs: availableParallelism(), hash: REVIEW_HASH_MB, engine: null, freshTable: false, input: null,
  };
  const numbers = {
    '--depth': ['depth', 1, 64], '--look-depth': ['lookDepth', 1, 64], '--jobs': ['jobs', 1, 256], '--hash': ['hash', 1, 1024],
  };
  let lookDepthGiven = false;
  for (let i = 0; i < args.length; ++i) {
    const arg = args[i];
    if (arg === '-h' || arg === '--help') {
      process.stdout.write(`${USAGE}\n`);
      process.exit(0);
    } else if (arg in numbers) {
      const [name, low, high] = numbers[arg];
      const value = Number(args[++i]);
      if (!Number.isInteger(value) || value < low || value > high) fail(`${arg} takes a whole number from ${low} to ${high}`);
      options[name] = value;
      if (name === 'depth' && !lookDepthGiven) options.lookDepth = reviewDepths(value).lookDepth;
      if (name === 'lookDepth') lookDepthGiven = true;
    } else if (arg === '--setting') {
      const name = args[++i];
      if (!(name in REVIEW_SETTINGS)) fail(`--setting takes ${Object.keys(REVIEW_SETTINGS).join(' or ')}`);
      Object.assign(options, reviewDepths(name));
    } else if (arg === '--engine') {
      if (!args[i + 1]) fail('--engine takes a command');
      options.engine = args[++i].trim().split(/\s+/);
    } else if (arg === '--fresh-table') {
      options.freshTable = true;
    } else if (arg.startsWith('-') && arg !== '-') {
      fail(`unknown option ${arg}\n${USAGE}`);
    } else if (options.input !== null) {
      fail('one input file at most');
    } else {
      options.input = arg;
    }
  }
  if (!options.engine) {
    const beside = join(dirname(process.argv[1] || '.'), process.platform === 'win32' ? 'morvane.exe' : 'morvane');
    options.engine = [existsSync(beside) ? beside : 'morvane'];
  }
  if (options.lookDepth < options.depth) fail('--look-depth takes a depth no smaller than --depth');
  return options;
}

function readInput(input) {
  try {
    return readFileSync(input === null || input === '-' ? 0 : input).toString('latin1');
  } catch (error) {
    return fail(`cannot read ${input === null ? 'standard input' : input}: ${error.message}`);
  }
}

// Latin-1 text from the file shown as UTF-8 where it is that (names).
function shownText(text) {
  const utf8 = Buffer.from(text, 'latin1').toString('utf8');
  return utf8.includes('\uFFFD') ? text : utf8;
}

// The whole run's progress in searches, drawn on standard error when it is
// a terminal. Every game starts with a search of each position; its second
// looks at close verdicts add to the count as its review plans them.
class Progress {
  #shown = process.stderr.isTTY;
  #start = Date.now();
  #drawn = false;
  #games = new Map(); // a game's { done, total } as its runner last reported them
  gamesDone = 0;
  searchesDone = 0;

  constructor(games, positions) {
    this.games = games;
    this.searches = positions;
  }

  // A game's runner reported: done of total searches.
  update(game, done, total) {
    const last = this.#games.get(game) || { done: 0, total: game.moves.length + 1 };
    this.searchesDone += done - last.done;
    this.searches += total - last.total;
    this.#games.set(game, { done, total });
    this.draw();
  }

  draw() {
    if (!this.#shown) return;
    const elapsed = (Date.now() - this.#start) / 1000;
    const left = this.searchesDone ? (elapsed / this.searchesDone) * (this.searches - this.searchesDone) : 0;
    const share = this.searches ? this.searchesDone / this.searches : 1;
    const bar = '#'.repeat(Math.round(share * 20)).padEnd(20, '.');
    process.stderr.write(`\r[${bar}] games ${this.gamesDone}/${this.games}, searches ${this.searchesDone}/${this.searches}, ` +
      `${clock(left)} left \x1b[K`);
    this.#drawn = true;
  }

  // Standard error for other text: the bar is wiped first and drawn after.
  say(text) {
    if (this.#drawn) process.stderr.write('\r\x1b[K');
    process.stderr.write(text);
    this.draw();
  }

  finish() {
    if (this.#drawn) process.stderr.write('\r\x1b[K');
  }
}

// The summary of a reviewed game on standard error.
function summary(number, game, review, depth) {
  const tag = (name) => shownText((game.tags.find(([known]) => known === name) || [])[1] || '?');
  const rows = [`game ${number}: ${tag('White')} - ${tag('Black')}, ${game.result}, ${game.moves.length} plies, depth ${depth}`,
    '         accuracy   acpl  inaccuracies  mistakes  blunders'];
  for (const [colour, side] of [['w', 'White'], ['b', 'Black']]) {
    const player = review.players[colour];
    const accuracy = player.accuracy === null ? '-' : player.accuracy.toFixed(1);
    const acpl = player.acpl === null ? '-' : String(Math.round(player.acpl));
    rows.push(`  ${side}  ${accuracy.padStart(8)}  ${acpl.padStart(5)}  ${String(player.inaccuracy).padStart(12)}  ` +
      `${String(player.mistake).padStart(8)}  ${String(player.blunder).padStart(8)}`);
  }
  return `${rows.join('\n')}\n`;
}

// The named openings the build put into the script.
const OPENINGS = OpeningBook.fromText(typeof __MORVANE_OPENINGS__ === 'string' ? __MORVANE_OPENINGS__ : '');

// The game with its opening's [ECO] and [Opening] tags added where it has
// none; a tag already there, whatever it says, stays as it is. The text is
// written out one character a byte (see writeOut), so a name goes in as its
// UTF-8 bytes: "Grünfeld" reads the same as the file's own UTF-8 names.
function withOpeningTags(game) {
  const opening = openingOfLine(OPENINGS, game.startFen, game.moves.map((move) => move.uci));
  if (!opening) return game;
  const has = (name) => game.tags.some(([known]) => known === name);
  const name = Buffer.from(opening.name, 'utf8').toString('latin1');
  const added = [['ECO', opening.eco], ['Opening', name]].filter(([tag]) => !has(tag));
  return { ...game, tags: [...game.tags, ...added] };
}

// A game that could not be reviewed, written back as it came with a
// comment saying why at the start of its moves.
function unreviewedText(text, reason) {
  const lines = text.split(/(?<=\n)/);
  let at = 0;
  while (at < lines.length && (/^\s*\[[A-Za-z0-9_]+\s*"/.test(lines[at]) || lines[at].trim() === '')) at += 1;
  if (at > 0 && !lines[at - 1].endsWith('\n')) lines[at - 1] += '\n';
  lines.splice(at, 0, `{ morvane-review did not review this game: ${reason.replace(/[{}]/g, "'")} }\n`);
  const joined = lines.join('');
  return joined.endsWith('\n') ? joined : `${joined}\n`;
}

// One engine process working through the shared queue of games. A game
// whose review fails (the engine died) is written back unreviewed, and the
// next one gets a new engine.
async function worker(queue, options, progress, info, firstEngine) {
  let engine = firstEngine;
  while (queue.next < queue.items.length) {
    const item = queue.items[queue.next++];
    if (item.game) {
      try {
        if (!engine) {
          engine = new Engine(options.engine);
          await engine.start();
          info.engine = engine.name;
        }
        item.review = await reviewPositions(engine, item.game, options, progress);
      } catch (error) {
        item.reason = `the engine failed: ${error.message}`;
        engine?.quit();
        engine = null;
      }
    }
    progress.gamesDone += 1;
    queue.flush();
  }
  engine?.quit();
}

async function reviewPositions(engine, game, options, progress) {
  const moves = game.moves.map((move) => move.uci);
  const settings = { depth: options.depth, lookDepth: options.lookDepth, hashMegabytes: options.hash, freshTable: options.freshTable };
  const positions = await new ReviewRunner(engine, { startFen: game.startFen, moves }, settings,
    ({ done, total }) => progress.update(game, done, total)).run();
  return reviewGame({ startTurn: game.startFen.split(' ')[1], moves }, positions);
}

async function main() {
  const options = readOptions(process.argv.slice(2));
  const texts = splitGames(readInput(options.input));
  if (texts.length === 0) {
    process.stderr.write('morvane-review: the input holds no games\n');
    return 0;
  }
  const items = texts.map((text, i) => {
    try {
      return { number: i + 1, text, game: readGame(text) };
    } catch (error) {
      return { number: i + 1, text, game: null, reason: error.message };
    }
  });
  const positions = items.reduce((sum, item) => sum + (item.game ? item.game.moves.length + 1 : 0), 0);
  const progress = new Progress(items.length, positions);
  const info = { engine: null, version: engineVersion(options.engine), depth: options.depth, lookDepth: options.lookDepth };
  const jobs = Math.min(options.jobs, items.filter((item) => item.game).length);
  const engines = [];
  for (let i = 0; i < jobs; ++i) {
    const engine = new Engine(options.engine);
    try {
      await engine.start();
    } catch (error) {
      engines.forEach((started) => started.quit());
      fail(`cannot start the engine (${options.engine.join(' ')}): ${error.message}`);
    }
    info.engine = engine.name;
    engines.push(engine);
  }
  let skipped = 0;
  const queue = {
    items,
    next: 0,
    written: 0,
    // Writes the games that are done, in input order.
    flush() {
      while (this.written < items.length && (items[this.written].review || items[this.written].reason)) {
        const item = items[this.written++];
        if (item.review) {
          writeOut(writeGame(withOpeningTags(item.game), item.review, info));
          progress.say(summary(item.number, item.game, item.review, options.depth));
        } else {
          skipped += 1;
          writeOut(unreviewedText(item.text, item.reason));
          progress.say(`morvane-review: game ${item.number} written back unreviewed: ${shownText(item.reason)}\n`);
        }
      }
    },
  };
  queue.flush();
  const start = Date.now();
  await Promise.all(engines.map((engine) => worker(queue, options, progress, info, engine)));
  progress.finish();
  const reviewed = items.length - skipped;
  process.stderr.write(`morvane-review: ${reviewed} of ${items.length} games reviewed, ${positions} positions ` +
    `in ${((Date.now() - start) / 1000).toFixed(1)} s` +
    `${skipped ? `; ${skipped} written back unreviewed` : ''}\n`);
  return skipped ? EXIT_SKIPPED : 0;
}

// Output in the input's bytes: the text is Latin-1, one character a byte.
function writeOut(text) {
  const bytes = Buffer.from(text, 'latin1');
  for (let done = 0; done < bytes.length;) {
    try {
      done += writeSync(1, bytes, done);
    } catch (error) {
      if (error.code !== 'EAGAIN') throw error;
    }
  }
}

main().then((code) => {
  process.exitCode = code;
});
