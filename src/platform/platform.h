// The few services the engine needs from the operating system. Everything
// else in the engine is portable; only the files behind this header differ
// between platforms.
#pragma once

#include <cstdint>

// Standard input and output without buffers: replies reach the GUI at once,
// and input is taken byte by byte so that InputAvailable sees every unread
// byte. Called before anything is read; where the input could not be tested
// without blocking, the platform puts a relay before it here.
void InitStreams();

// Non-zero when input is waiting on standard input (or the test failed, so
// that a read is attempted). Never blocks and never consumes input.
uint32_t InputAvailable();

// Quiescence nodes between two looks at the input and the clock when the
// quiescence gate does not look first: about a tenth of a second of a native
// search, and the same time in a WebAssembly host, whose search runs at a
// third to a half of native speed and must answer "stop" within 0.2 s.
#if defined(__EMSCRIPTEN__)
inline constexpr uint32_t QUIESCENCE_NODES_PER_POLL = 200000;
#else
inline constexpr uint32_t QUIESCENCE_NODES_PER_POLL = 1000000;
#endif

// A clock in milliseconds for measuring search time.
int64_t ClockMs();

// Sends standard output to the null device until RestoreOutput, which takes
// what SilenceOutput returned; the bench silences the search reports so.
int SilenceOutput();
void RestoreOutput(int saved);
