/*
 * Checks how entered lines are gathered into one copy text: addCopyLine appends a line, refuses it
 * over the limit, or reports the end marker, and its outcome says which.
 */
#include "copy/copy_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace copyspeed {
namespace {

TEST(AddCopyLineTest, LinesAreJoinedWithNothingBetweenUntilTheMarker) {
    CopyText copy;
    EXPECT_EQ(addCopyLine(copy, "PA"), CopyLineOutcome::appended);
    EXPECT_EQ(addCopyLine(copy, ""), CopyLineOutcome::appended);
    EXPECT_EQ(addCopyLine(copy, "RIS"), CopyLineOutcome::appended);
    // The marker has to be the whole line; a blank or a second star makes it ordinary text, and
    // the three lines join as " ** **".
    for (const char* not_marker : {" *", "* ", "**"}) {
        EXPECT_EQ(addCopyLine(copy, not_marker), CopyLineOutcome::appended);
    }
    EXPECT_EQ(addCopyLine(copy, "*"), CopyLineOutcome::end_marker);
    EXPECT_EQ(copy, "PARIS ** **");
}

TEST(AddCopyLineTest, ExactlyTheLimitPassesAndOneMoreIsNotAppended) {
    const struct {
        std::size_t before;
        std::size_t line;
        CopyLineOutcome outcome;
    } cases[] = {
        {1990, 10, CopyLineOutcome::appended},  {2000, 0, CopyLineOutcome::appended},
        {2000, 1, CopyLineOutcome::over_limit}, {1995, 6, CopyLineOutcome::over_limit},
        {0, 255, CopyLineOutcome::appended},
    };
    for (const auto& c : cases) {
        CopyText copy(c.before, 'e');
        EXPECT_EQ(addCopyLine(copy, std::string(c.line, 'x')), c.outcome) << c.before;
        // A line that would pass 2000 is refused whole, not cut: 1995 + 6 leaves the copy at 1995.
        EXPECT_EQ(copy.size(),
                  c.outcome == CopyLineOutcome::appended ? c.before + c.line : c.before);
    }
    CopyText full(COPY_LIMIT, 'e');
    EXPECT_EQ(addCopyLine(full, "*"), CopyLineOutcome::end_marker);  // the marker is tested first
}

}  // namespace
}  // namespace copyspeed
