// The line builder of the search's reports: numbers in decimal at their
// edges, and a line that never grows past its buffer.
#include "platform/output_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

std::string Text(const OutputLine& line) { return std::string(line.text, line.length); }

TEST(OutputLine, WritesNumbersInDecimal) {
    OutputLine line;
    AppendUnsigned(line, 0);
    Append(line, " ");
    AppendUnsigned(line, 10);
    Append(line, " ");
    AppendUnsigned(line, std::numeric_limits<uint64_t>::max());
    Append(line, " ");
    AppendSigned(line, 0);
    Append(line, " ");
    AppendSigned(line, -7);
    Append(line, " ");
    AppendSigned(line, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Text(line), "0 10 18446744073709551615 0 -7 -9223372036854775808");
}

TEST(OutputLine, StopsAtItsCapacity) {
    OutputLine line;
    const std::string block(1000, 'x');
    Append(line, block);
    AppendUnsigned(line, 12345678901234567890u);  // 20 digits: 4 places left
    EXPECT_EQ(line.length, OutputLine::CAPACITY - 4);
    Append(line, block);
    AppendSigned(line, -5);
    EXPECT_EQ(line.length, OutputLine::CAPACITY);
    EXPECT_EQ(Text(line).substr(1000, 20), "12345678901234567890");
}

}  // namespace
