// "stop" and "quit" reach a running search of the engine named by the
// command line: in the nine-queens position, where the captures under one
// horizon call run for tens of seconds, "stop" must bring the best move
// within 0.2 s of the engine's processor time (what the stop costs, the
// same on a busy machine; the wall clock, which adds the other jobs' turns,
// only has to rule out a stall of 5 s), and "quit" must end the engine with
// exit code 1 and no best move.
//
//   node tests/web/stop_latency.js ENGINE [ARGUMENTS...]
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');

const NINE_QUEENS = 'position fen rnbqkbnr/qqqqqqqq/8/8/8/8/QQQQQQQQ/RNBQKBNR w - - 0 1';
const STOP_LIMIT_MS = 200;
const STALL_MS = 5000;

// The processor time, in milliseconds, the process has used so far (user
// and system, from /proc: clock ticks of 1/100 s after the name).
function processorMilliseconds(pid) {
  const text = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
  const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) * 10;
}

function start() {
  const engine = spawn(process.argv[2], process.argv.slice(3), { stdio: ['pipe', 'pipe', 'inherit'] });
  const session = { engine, output: '', waiters: [] };
  engine.stdout.setEncoding('latin1');
  engine.stdout.on('data', (text) => {
    session.output += text;
    session.waiters = session.waiters.filter((w) => !w());
  });
  session.exited = new Promise((resolve) => engine.on('exit', (code) => resolve(code)));
  return session;
}

// Resolves with the time at which the text appears in the output.
function waitFor(session, text, timeoutMs) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no "${text}" within ${timeoutMs} ms`)), timeoutMs);
    const check = () => {
      if (!session.output.includes(text)) return false;
      clearTimeout(timer);
      resolve(performance.now());
      return true;
    };
    if (!check()) session.waiters.push(check);
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function searchThen(ending) {
  const session = start();
  session.engine.stdin.write(`uci\n${NINE_QUEENS}\ngo infinite\n`);
  await waitFor(session, 'info currmove ', 30000);
  await sleep(1000);
  const sent = performance.now();
  const used = processorMilliseconds(session.engine.pid);
  session.engine.stdin.write(`${ending}\n`);
  return { session, sent, used };
}

async function main() {
  const stop = await searchThen('stop');
  const answered = await waitFor(stop.session, 'bestmove ', 60000);
  const stopCost = processorMilliseconds(stop.session.engine.pid) - stop.used;
  stop.session.engine.stdin.end();
  const stopCode = await stop.session.exited;
  const stopMs = answered - stop.sent;

  const quit = await searchThen('quit');
  const quitCode = await quit.session.exited;
  const quitMs = performance.now() - quit.sent;

  console.log(`stop in the nine-queens position: bestmove after ${stopMs.toFixed(1)} ms, ${stopCost} ms of processor time; ` +
              `quit: exit code ${quitCode} after ${quitMs.toFixed(1)} ms`);
  const faults = [];
  if (stopCost > STOP_LIMIT_MS) faults.push(`stop took ${stopCost} ms of processor time`);
  if (stopMs > STALL_MS) faults.push(`stop took ${stopMs.toFixed(1)} ms`);
  if (quitMs > STALL_MS) faults.push(`quit took ${quitMs.toFixed(1)} ms`);
  if (stopCode !== 0) faults.push(`the end of input after the stop gave exit code ${stopCode}`);
  if (quitCode !== 1) faults.push(`quit gave exit code ${quitCode}`);
  if (quit.session.output.includes('bestmove')) faults.push('quit wrote a bestmove');
  if (faults.length > 0) {
    console.error(`stop-latency: ${faults.join('; ')}`);
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(`stop-latency: ${error.message}`);
  process.exit(1);
});
