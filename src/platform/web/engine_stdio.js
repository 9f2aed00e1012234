// The engine's standard streams inside its JavaScript host, put in place
// before main runs. The host hands the module, among its settings:
//   commandQueue   a CommandQueue reader: standard input
//   writeOutput    function (fd, bytes): takes a piece of standard output
//                  (fd 1) or standard error (fd 2) as a Uint8Array
// Input is read byte by byte from the queue, waiting for it. Output is
// handed over a line at a time (and the rest at exit), as raw bytes: the
// replies are ASCII, but the two fatal messages are Windows-1251 bytes and
// must reach the host as the engine wrote them.
Module.inputWaiting = function () { return Module.commandQueue.waiting(); };
Module.outputSilenced = false;

(function () {
  var pending = { 1: [], 2: [] };

  function hand(fd) {
    if (pending[fd].length === 0) return;
    Module.writeOutput(fd, Uint8Array.from(pending[fd]));
    pending[fd] = [];
  }

  function device(fd) {
    return function (byte) {
      if (byte === null || byte === undefined) return;
      if (fd === 1 && Module.outputSilenced) return;
      pending[fd].push(byte & 0xff);
      if (byte === 10) hand(fd);
    };
  }

  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.init(function () { return Module.commandQueue.readByte(); }, device(1), device(2));
  });

  var hostOnExit = Module.onExit;
  Module.onExit = function (code) {
    hand(1);
    hand(2);
    if (hostOnExit) hostOnExit(code);
  };
})();
