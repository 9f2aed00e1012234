/*
 * Each writer hands its bytes straight to C stdio; FlushOutput matters only when a tool has given
 * standard output a buffer.
 */
#include "platform/output.h"

#include <cstdarg>
#include <cstdio>

void WriteText(const char* text) { std::fputs(text, stdout); }

void WriteFormat(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
}

// fwrite, unlike fputs, does not stop at a NUL byte.
void WriteBytes(const char* bytes, size_t length) { std::fwrite(bytes, 1, length, stdout); }

void WriteErrorText(const char* text) { std::fputs(text, stderr); }

void FlushOutput() { std::fflush(stdout); }
