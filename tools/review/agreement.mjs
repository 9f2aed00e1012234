// How far two reviews of the same games agree: the review under test
// against a reference review by a stronger engine (both written by
// morvane-review, the games in the same order).
//
//   node tools/review/agreement.mjs reference.pgn candidate.pgn
//   node tools/review/agreement.mjs reference.pgn --run "build/morvane-review --depth 10" games.pgn
//
// With --run the command reviews games.pgn first (its time is reported).
// Prints the precision and recall of the candidate's mistakes and blunders
// (a move marked $2 or $4) against the reference's, the same for every
// judgement (inaccuracies too), and the mean and the worst difference of
// the players' accuracies.
import { execSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const JUDGEMENT_NAGS = { 6: 'inaccuracy', 2: 'mistake', 4: 'blunder' };

// The reviewed games of a file: each game's accuracies and, for each move
// of its main line, the judgement its NAG gives (or null). Comments and
// variations are skipped; only the movetext's top level counts.
export function readReviews(text) {
  const games = [];
  for (const part of text.split(/\r?\n(?=\[Event )/)) {
    if (!/\S/.test(part)) continue;
    const tag = (name) => {
      const found = part.match(new RegExp(`^\\[${name} "([^"]*)"\\]`, 'm'));
      return found ? found[1] : null;
    };
    const movetext = part.replace(/^\[.*\]\s*$/gm, '');
    games.push({
      white: tag('White'),
      black: tag('Black'),
      accuracy: { w: numberOrNull(tag('WhiteAccuracy')), b: numberOrNull(tag('BlackAccuracy')) },
      judgements: mainLineJudgements(movetext),
    });
  }
  return games;
}

function numberOrNull(text) {
  return text === null ? null : Number(text);
}

function mainLineJudgements(movetext) {
  const judgements = [];
  let depth = 0;
  let inComment = false;
  for (const token of movetext.match(/\{|\}|\(|\)|[^\s{}()]+/g) || []) {
    if (inComment) {
      if (token === '}') inComment = false;
    } else if (token === '{') {
      inComment = true;
    } else if (token === '(') {
      depth += 1;
    } else if (token === ')') {
      depth -= 1;
    } else if (depth === 0) {
      if (/^\$\d+$/.test(token)) {
        const name = JUDGEMENT_NAGS[token.slice(1)];
        if (name && judgements.length) judgements[judgements.length - 1] = name;
      } else if (!/^\d+\.+$/.test(token) && !/^(1-0|0-1|1\/2-1\/2|\*)$/.test(token)) {
        judgements.push(null);
      }
    }
  }
  return judgements;
}

// Precision and recall of the candidate's marks in `kinds` against the
// reference's, and the accuracy differences.
export function agreement(reference, candidate, kinds) {
  if (reference.length !== candidate.length) {
    throw new Error(`the reference has ${reference.length} games, the candidate ${candidate.length}`);
  }
  let both = 0;
  let referenceMarks = 0;
  let candidateMarks = 0;
  const differences = [];
  reference.forEach((game, i) => {
    const other = candidate[i];
    if (game.judgements.length !== other.judgements.length) {
      throw new Error(`game ${i + 1}: ${game.judgements.length} moves in the reference, ${other.judgements.length} in the candidate`);
    }
    game.judgements.forEach((judgement, ply) => {
      const inReference = kinds.includes(judgement);
      const inCandidate = kinds.includes(other.judgements[ply]);
      referenceMarks += inReference;
      candidateMarks += inCandidate;
      both += inReference && inCandidate;
    });
    for (const colour of ['w', 'b']) {
      if (game.accuracy[colour] !== null && other.accuracy[colour] !== null) {
        differences.push(Math.abs(game.accuracy[colour] - other.accuracy[colour]));
      }
    }
  });
  return {
    referenceMarks,
    candidateMarks,
    both,
    precision: candidateMarks ? both / candidateMarks : 1,
    recall: referenceMarks ? both / referenceMarks : 1,
    meanAccuracyDifference: differences.reduce((sum, value) => sum + value, 0) / Math.max(1, differences.length),
    worstAccuracyDifference: Math.max(0, ...differences),
  };
}

function report(reference, candidate) {
  const serious = agreement(reference, candidate, ['mistake', 'blunder']);
  const all = agreement(reference, candidate, ['inaccuracy', 'mistake', 'blunder']);
  const lines = [
    `games ${reference.length}`,
    `mistakes and blunders: reference ${serious.referenceMarks}, candidate ${serious.candidateMarks}, both ${serious.both}`,
    `  precision ${serious.precision.toFixed(2)}  recall ${serious.recall.toFixed(2)}`,
    `every judgement: reference ${all.referenceMarks}, candidate ${all.candidateMarks}, both ${all.both}`,
    `  precision ${all.precision.toFixed(2)}  recall ${all.recall.toFixed(2)}`,
    `accuracy difference: mean ${serious.meanAccuracyDifference.toFixed(2)}  worst ${serious.worstAccuracyDifference.toFixed(1)}`,
  ];
  return `${lines.join('\n')}\n`;
}

function main(args) {
  if (args.length < 2 || args[0] === '-h' || args[0] === '--help') {
    process.stdout.write('usage: agreement.mjs reference.pgn (candidate.pgn | --run "REVIEW COMMAND" games.pgn)\n');
    return args.length < 2 ? 2 : 0;
  }
  const reference = readReviews(readFileSync(args[0], 'latin1'));
  let candidateText;
  if (args[1] === '--run') {
    const start = Date.now();
    candidateText = execSync(`${args[2]} ${args[3]}`, { encoding: 'latin1', stdio: ['ignore', 'pipe', 'ignore'], maxBuffer: 1 << 28 });
    process.stdout.write(`review time ${((Date.now() - start) / 1000).toFixed(1)} s\n`);
  } else {
    candidateText = readFileSync(args[1], 'latin1');
  }
  process.stdout.write(report(reference, readReviews(candidateText)));
  return 0;
}

if (import.meta.url === `file://${process.argv[1]}`) process.exitCode = main(process.argv.slice(2));
