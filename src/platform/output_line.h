// A line of output put together in memory and written in one piece. The
// search's reports come many times a second; they are formatted here with
// plain copies and digit loops rather than the printf machinery, and go out
// in a single write, so a reader never sees half a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

struct OutputLine {
    // The longest line, a report with a line of 100 moves, takes about 700.
    static constexpr size_t CAPACITY = 1024;
    char text[CAPACITY];
    size_t length = 0;
};

// Appends as much of the text as still fits: the buffer is never overrun.
// Inline, so that a literal's length is known where it is copied.
inline void Append(OutputLine& line, std::string_view text) {
    const size_t room = OutputLine::CAPACITY - line.length;
    const size_t count = text.size() < room ? text.size() : room;
    std::memcpy(line.text + line.length, text.data(), count);
    line.length += count;
}

// A number in decimal, with a minus sign when negative.
void AppendUnsigned(OutputLine& line, uint64_t value);
void AppendSigned(OutputLine& line, int64_t value);

// Writes the line as it stands; the caller appends the line end.
void WriteLine(const OutputLine& line);
