#include "encoding/line_ends.hpp"

#include <gtest/gtest.h>

#include <string>

namespace copyspeed {
namespace {

// Each byte as its kind: E a line end, - dropped, . anything else.
std::string kinds(const std::string& bytes, LineEnds& ends) {
    std::string out;
    for (const char byte : bytes) {
        switch (ends.take(static_cast<std::uint8_t>(byte))) {
            case LineEnds::Byte::line_end:
                out += 'E';
                break;
            case LineEnds::Byte::dropped:
                out += '-';
                break;
            case LineEnds::Byte::other:
                out += '.';
                break;
        }
    }
    return out;
}

TEST(LineEndsTest, CrLfAndCrLfPairsEachEndOneLine) {
    const struct {
        std::string bytes;
        std::string kinds;
    } cases[] = {
        {"a\rb\nc\r\nd", ".E.E.E-."},
        // Only the LF right after a CR is dropped; a second LF is a line of its own.
        {"\r\n\n", "E-E"},
        {"\n\r", "EE"},
        {"\r\r\n", "EE-"},
        {"\rx\n", "E.E"},
        {"\r\x80\n", "E.E"},
    };
    for (const auto& c : cases) {
        LineEnds ends;
        EXPECT_EQ(kinds(c.bytes, ends), c.kinds) << c.bytes;
    }
}

TEST(LineEndsTest, AResetForgetsTheCarriageReturn) {
    LineEnds ends;
    EXPECT_EQ(kinds("\r", ends), "E");
    ends.reset();
    EXPECT_EQ(kinds("\n", ends), "E");
}

}  // namespace
}  // namespace copyspeed
