#!/usr/bin/env node
// The WebAssembly engine under node, with the native engine's command line:
//   node morvane.js               UCI on standard input and output
//   node morvane.js bench [depth]
//   node morvane.js version
// The engine runs in a worker thread, so that its reads can wait on the
// command queue while this thread takes standard input as it comes; it
// writes its output straight to this process's standard output and error,
// and this process ends with the engine's exit code.
'use strict';
const fs = require('fs');
const path = require('path');
const { Worker, isMainThread, workerData } = require('worker_threads');
const CommandQueue = require('./command_queue.js');

// Writes all the bytes, waiting while a non-blocking descriptor is full.
function writeAll(fd, bytes) {
  for (let done = 0; done < bytes.length;) {
    try {
      done += fs.writeSync(fd, bytes, done, bytes.length - done);
    } catch (error) {
      if (error.code !== 'EAGAIN') throw error;
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1);
    }
  }
}

function runHost() {
  const queue = CommandQueue.createWriter();
  const engine = new Worker(__filename, { workerData: { queue: queue.buffer, args: process.argv.slice(2) } });
  process.stdin.on('data', (chunk) => queue.write(chunk));
  process.stdin.on('end', () => queue.close());
  process.stdin.on('error', () => queue.close());
  engine.on('error', (error) => {
    process.stderr.write(`morvane: the WebAssembly engine failed: ${error && error.message}\n`);
    process.exit(3);
  });
  // The engine's exit ends its thread with the engine's exit code.
  engine.on('exit', (code) => process.exit(code));
}

function runEngine() {
  const createEngine = require('./morvane-engine.js');
  createEngine({
    arguments: workerData.args,
    thisProgram: 'morvane',
    wasmBinary: fs.readFileSync(path.join(__dirname, 'morvane-engine.wasm')),
    commandQueue: CommandQueue.createReader(workerData.queue),
    writeOutput: writeAll,
    onExit: (code) => process.exit(code),
  });
}

if (isMainThread) runHost();
else runEngine();
