// A queue of bytes in a SharedArrayBuffer, from one writer (the page, or
// node's main thread, which receive the command lines) to one reader (the
// engine in its worker, whose standard input it is).
//
// The reader may block: Atomics.wait is allowed in a worker, so the engine's
// read of a line waits for the bytes as a console program waits for typed
// input. The writer never blocks (a page's main thread may not): what does
// not fit waits in a backlog that is retried on a timer.
//
// Layout: four 32-bit words, then the ring of bytes.
//   WRITTEN  bytes ever written (wraps at 2^32; only differences are used)
//   TAKEN    bytes ever taken by the reader
//   CLOSED   1 once the writer has ended the input
//   CHANGES  bumped at every write and at the close; the reader waits on it
// A plain script: a global CommandQueue in a worker's importScripts, the
// module's export under node and in a bundler.
var CommandQueue = (function () {
  var WRITTEN = 0, TAKEN = 1, CLOSED = 2, CHANGES = 3;
  var HEADER_BYTES = 16;
  var DEFAULT_CAPACITY = 1 << 20;  // a power of two, above the longest command line
  var RETRY_MS = 5;

  function views(buffer) {
    return {
      words: new Int32Array(buffer, 0, 4),
      ring: new Uint8Array(buffer, HEADER_BYTES),
    };
  }

  // The writer's side, for a new queue.
  function createWriter(capacity) {
    var buffer = new SharedArrayBuffer(HEADER_BYTES + (capacity || DEFAULT_CAPACITY));
    var v = views(buffer);
    var mask = v.ring.length - 1;
    var backlog = [];  // Uint8Arrays not yet in the ring, oldest first
    var timer = null;
    var closing = false;

    function bump() {
      Atomics.add(v.words, CHANGES, 1);
      Atomics.notify(v.words, CHANGES);
    }

    // Copies as much of the backlog as fits; true when all of it went in.
    function drain() {
      while (backlog.length > 0) {
        var written = Atomics.load(v.words, WRITTEN);
        var free = v.ring.length - ((written - Atomics.load(v.words, TAKEN)) | 0);
        if (free === 0) return false;
        var bytes = backlog[0];
        var count = Math.min(free, bytes.length);
        for (var i = 0; i < count; ++i) v.ring[(written + i) & mask] = bytes[i];
        Atomics.store(v.words, WRITTEN, (written + count) | 0);
        bump();
        if (count === bytes.length) backlog.shift();
        else backlog[0] = bytes.subarray(count);
      }
      if (closing) {
        Atomics.store(v.words, CLOSED, 1);
        bump();
      }
      return true;
    }

    function flush() {
      timer = null;
      if (!drain()) timer = setTimeout(flush, RETRY_MS);
    }

    return {
      buffer: buffer,
      // Bytes (a Uint8Array) or a text, sent as UTF-8.
      write: function (data) {
        if (closing) return;
        backlog.push(typeof data === 'string' ? new TextEncoder().encode(data) : new Uint8Array(data));
        if (timer === null) flush();
      },
      // The end of input, once everything written before it is taken in.
      close: function () {
        closing = true;
        if (timer === null) flush();
      },
    };
  }

  // The reader's side, on the buffer a writer made.
  function createReader(buffer) {
    var v = views(buffer);
    var mask = v.ring.length - 1;
    return {
      // True when a byte is waiting or the input has ended; never blocks.
      waiting: function () {
        return Atomics.load(v.words, WRITTEN) !== Atomics.load(v.words, TAKEN) ||
               Atomics.load(v.words, CLOSED) === 1;
      },
      // The next byte, waiting for it; null at the end of input.
      readByte: function () {
        for (;;) {
          var changes = Atomics.load(v.words, CHANGES);
          var taken = Atomics.load(v.words, TAKEN);
          if (Atomics.load(v.words, WRITTEN) !== taken) {
            var byte = v.ring[taken & mask];
            Atomics.store(v.words, TAKEN, (taken + 1) | 0);
            return byte;
          }
          if (Atomics.load(v.words, CLOSED) === 1) return null;
          Atomics.wait(v.words, CHANGES, changes);
        }
      },
    };
  }

  return { createWriter: createWriter, createReader: createReader };
})();

if (typeof module === 'object' && module.exports) module.exports = CommandQueue;
