/*
 * Pins the exact wording of the messages for an illegal character and for a copy past the limit.
 */
#include "copy/check_lines.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "copy/copy_text.hpp"

namespace copyspeed {
namespace {

TEST(CheckLinesTest, AnIllegalCharacterIsReportedAtItsPositionFromOne) {
    const struct {
        // Counted from zero while the message counts from one, so COPY_LIMIT - 1 prints 2000.
        std::size_t index;
        std::string line;
    } cases[] = {
        {0, "The  1 th character is illegal."},
        {4, "The  5 th character is illegal."},
        {COPY_LIMIT - 1, "The  2000 th character is illegal."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lineText(illegalPositionLine(c.index)), c.line) << c.index;
    }
}

TEST(CheckLinesTest, TheOverflowLineNamesTheCopyLimit) {
    EXPECT_EQ(copyTooLongLine(), "Copy has exceeded 2000 chars. Abend.");
}

}  // namespace
}  // namespace copyspeed
