// The engine in a page's Web Worker (a classic worker, beside
// morvane-engine.js and command_queue.js). The page starts it and posts one
// message, { queue, arguments }: the SharedArrayBuffer of a CommandQueue
// writer whose lines become the engine's standard input, and the command
// line (none for UCI). The engine's main then runs here for good, waiting on
// the queue for its input, so this worker never returns to its event loop;
// "stop" reaches a running search through the queue.
//
// The worker posts:
//   { fd, bytes }   a piece of output (fd 1) or error output (fd 2), a
//                   line at a time, as raw bytes (the replies are ASCII; the
//                   fatal messages are Windows-1251)
//   { exit }        the engine ended with this exit code
//   { failed }      the engine could not be loaded or started
/* global CommandQueue, createMorvaneEngine */
importScripts('command_queue.js', 'morvane-engine.js');

self.onmessage = function (event) {
  self.onmessage = null;
  createMorvaneEngine({
    arguments: event.data.arguments || [],
    thisProgram: 'morvane',
    commandQueue: CommandQueue.createReader(event.data.queue),
    writeOutput: function (fd, bytes) { self.postMessage({ fd: fd, bytes: bytes }, [bytes.buffer]); },
    onExit: function (code) { self.postMessage({ exit: code }); },
  }).catch(function (error) {
    self.postMessage({ failed: String(error && error.message || error) });
  });
};
