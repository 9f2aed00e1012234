#include "platform/output_line.h"

#include "platform/output.h"

void AppendUnsigned(OutputLine& line, uint64_t value) {
    char digits[20];  // 2^64 - 1 has 20
    char* first = digits + sizeof digits;
    do {
        *--first = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    Append(line, std::string_view(first, static_cast<size_t>(digits + sizeof digits - first)));
}

void AppendSigned(OutputLine& line, int64_t value) {
    // The magnitude is taken in unsigned arithmetic, where the most negative
    // value has one too.
    uint64_t magnitude = static_cast<uint64_t>(value);
    if (value < 0) {
        Append(line, "-");
        magnitude = 0 - magnitude;
    }
    AppendUnsigned(line, magnitude);
}

void WriteLine(const OutputLine& line) { WriteBytes(line.text, line.length); }
