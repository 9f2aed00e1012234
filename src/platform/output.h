// The engine's one way to standard output. Every byte the engine writes
// passes through here: the protocol's replies, the search's reports, the
// warnings, the self-check messages and the fatal messages. Standard output
// is unbuffered (InitStreams), so each line reaches the GUI as it is written.
#pragma once

#include <cstddef>

// Writes the text as it is; the caller supplies the line end.
void WriteText(const char* text);

// The format check of GNU printf where the compiler knows it by that name
// (GCC, whose MinGW runtime formats as GNU does); clang checks the same
// directives under the plain printf name.
#if defined(__clang__)
#define MORVANE_PRINTF_FORMAT(f, a) [[gnu::format(printf, f, a)]]
#else
#define MORVANE_PRINTF_FORMAT(f, a) [[gnu::format(gnu_printf, f, a)]]
#endif

// Writes printf-style formatted text.
MORVANE_PRINTF_FORMAT(1, 2) void WriteFormat(const char* format, ...);

// Writes exactly `length` bytes (text that is not UTF-8, or holds a NUL).
void WriteBytes(const char* bytes, size_t length);

// Writes the text to standard error: usage messages, never a reply.
void WriteErrorText(const char* text);

// Pushes out anything a buffered standard output still holds (a tool may
// have redirected it).
void FlushOutput();
