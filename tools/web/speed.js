// The WebAssembly engine's speed against the native engine's, side by side
// in one run: each round runs the bench of the native engine, of the
// WebAssembly engine under node and of the same WebAssembly engine in a
// headless Chromium page (in a Web Worker, as the page runs it), in an order
// that turns with each round, and reads the nodes per second each bench
// reports. Prints the minimum and median of each and of the ratios
// WebAssembly/native, round by round.
//
//   node tools/web/speed.js [--rounds N] [--depth D] NATIVE_ENGINE WEB_BUILD
//
// Needs playwright-core (web/node_modules) and /usr/bin/chromium. A
// benchmark, not a test: it asserts nothing but the bench signature.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { execFileSync } = require('child_process');

const SIGNATURE = /^(\d+) nodes (\d+) nps$/;
const CHROMIUM_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

function parseArguments() {
  const args = process.argv.slice(2);
  const options = { rounds: 6, depth: '' };
  while (args[0] && args[0].startsWith('--')) {
    const flag = args.shift();
    if (flag === '--rounds') options.rounds = Number(args.shift());
    else if (flag === '--depth') options.depth = args.shift();
    else throw new Error(`unknown option ${flag}`);
  }
  if (args.length !== 2) throw new Error('usage: speed.js [--rounds N] [--depth D] NATIVE_ENGINE WEB_BUILD');
  return { ...options, native: args[0], web: args[1] };
}

function benchResult(lastLine, who) {
  const match = SIGNATURE.exec(lastLine.trim());
  if (!match) throw new Error(`${who}: the bench ended with "${lastLine}"`);
  return { nodes: Number(match[1]), nps: Number(match[2]) };
}

function benchArguments(depth) { return depth ? ['bench', depth] : ['bench']; }

function runProcess(command, args) {
  const out = execFileSync(command, args, { input: '', maxBuffer: 1 << 24 }).toString().trim().split('\n');
  return out[out.length - 1];
}

// Serves the WebAssembly build and a page that runs its bench in a worker,
// cross-origin isolated so that the command queue's SharedArrayBuffer exists.
function serve(webBuild) {
  const page = `<!doctype html><meta charset="utf-8"><script>
    window.runBench = (args) => new Promise((resolve, reject) => {
      const writer = CommandQueue.createWriter();
      const worker = new Worker('engine_worker.js');
      let output = '';
      worker.onmessage = (e) => {
        if (e.data.bytes) output += new TextDecoder('windows-1251').decode(e.data.bytes);
        if ('exit' in e.data) { worker.terminate(); resolve(output); }
        if (e.data.failed) reject(new Error(e.data.failed));
      };
      worker.onerror = (e) => reject(new Error(e.message));
      worker.postMessage({ queue: writer.buffer, arguments: args });
      writer.close();
    });
  </script><script src="command_queue.js"></script>`;
  const types = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.html': 'text/html' };
  const server = http.createServer((request, response) => {
    const name = request.url === '/' ? null : path.basename(request.url.split('?')[0]);
    const headers = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };
    if (name === null) {
      response.writeHead(200, { ...headers, 'Content-Type': 'text/html' });
      response.end(page);
      return;
    }
    const file = path.join(webBuild, name);
    if (!fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { ...headers, 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return { min: sorted[0], median, max: sorted[sorted.length - 1] };
}

async function main() {
  const options = parseArguments();
  const { chromium } = require(path.resolve(__dirname, '../../web/node_modules/playwright-core'));
  const server = await serve(options.web);
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  if (!(await page.evaluate(() => crossOriginIsolated))) throw new Error('the bench page is not cross-origin isolated');

  const args = benchArguments(options.depth);
  const runners = {
    native: () => runProcess(options.native, args),
    node: () => runProcess(process.execPath, [path.join(options.web, 'morvane.js'), ...args]),
    chromium: async () => (await page.evaluate((a) => window.runBench(a), args)).trim().split('\n').pop(),
  };
  const kinds = Object.keys(runners);
  const nps = { native: [], node: [], chromium: [] };
  const ratios = { node: [], chromium: [] };
  let signature = null;
  for (let round = 0; round < options.rounds; ++round) {
    const order = kinds.map((_, i) => kinds[(i + round) % kinds.length]);
    const got = {};
    for (const kind of order) {
      const result = benchResult(await runners[kind](), kind);
      if (signature !== null && result.nodes !== signature) throw new Error(`${kind}: ${result.nodes} nodes, not ${signature}`);
      signature = result.nodes;
      got[kind] = result.nps;
      nps[kind].push(result.nps);
    }
    ratios.node.push(got.node / got.native);
    ratios.chromium.push(got.chromium / got.native);
    console.log(`round ${round + 1}: ${order.map((k) => `${k} ${got[k]}`).join(', ')}`);
  }
  await browser.close();
  server.close();

  console.log(`\nbench signature ${signature}, ${options.rounds} rounds`);
  for (const kind of kinds) {
    const s = summary(nps[kind]);
    console.log(`${kind.padEnd(9)} nps  min ${s.min}  median ${s.median}  max ${s.max}`);
  }
  for (const kind of ['node', 'chromium']) {
    const s = summary(ratios[kind]);
    console.log(`${kind}/native  min ${s.min.toFixed(3)}  median ${s.median.toFixed(3)}  max ${s.max.toFixed(3)}`);
  }
}

main().catch((error) => {
  console.error(`speed: ${error.message}`);
  process.exit(1);
});
