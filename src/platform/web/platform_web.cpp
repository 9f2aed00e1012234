// The WebAssembly platform: the engine runs inside a JavaScript host, a Web
// Worker in a page or a worker thread under node. The host owns the input:
// it puts command lines into a queue in shared memory, and standard input
// reads from that queue, waiting on it as a console program waits on its
// input (see engine_stdio.js and command_queue.js). The queue can be looked
// at without taking anything from it, which is all the search's polling
// needs: "stop" reaches a running search without the worker ever going back
// to its event loop.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>

#include "platform/platform.h"

namespace {

// The host's functions, set on the module by engine_stdio.js.
EM_JS(int, HostInputWaiting, (), { return Module.inputWaiting() ? 1 : 0; });
EM_JS(void, HostSilenceOutput, (int silenced), { Module.outputSilenced = silenced != 0; });

}  // namespace

void InitStreams() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
}

// Bytes waiting in the queue, or the queue closed (the end of input), which
// a read is to find out.
uint32_t InputAvailable() { return static_cast<uint32_t>(HostInputWaiting()); }

// performance.now(): monotonic, in milliseconds since the host started.
int64_t ClockMs() { return static_cast<int64_t>(emscripten_get_now()); }

// The output device drops what it is given while silenced.
int SilenceOutput() {
    std::fflush(stdout);
    HostSilenceOutput(1);
    return 0;
}

void RestoreOutput(int) {
    std::fflush(stdout);
    HostSilenceOutput(0);
}
