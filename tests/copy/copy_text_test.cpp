#include "copy/copy_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace copyspeed {
namespace {

TEST(AddCopyLineTest, LinesAreJoinedWithNothingBetweenUntilTheMarker) {
    CopyText copy;
    EXPECT_EQ(addCopyLine(copy, "PA"), CopyLine::appended);
    EXPECT_EQ(addCopyLine(copy, ""), CopyLine::appended);
    EXPECT_EQ(addCopyLine(copy, "RIS"), CopyLine::appended);
    for (const char* not_marker : {" *", "* ", "**"}) {
        EXPECT_EQ(addCopyLine(copy, not_marker), CopyLine::appended);
    }
    EXPECT_EQ(addCopyLine(copy, "*"), CopyLine::end_marker);
    EXPECT_EQ(copy, "PARIS ** **");
}

TEST(AddCopyLineTest, ExactlyTheLimitPassesAndOneMoreIsNotAppended) {
    const struct {
        std::size_t before;
        std::size_t line;
        CopyLine outcome;
    } cases[] = {
        {1990, 10, CopyLine::appended},  {2000, 0, CopyLine::appended},
        {2000, 1, CopyLine::over_limit}, {1995, 6, CopyLine::over_limit},
        {0, 255, CopyLine::appended},
    };
    for (const auto& c : cases) {
        CopyText copy(c.before, 'e');
        EXPECT_EQ(addCopyLine(copy, std::string(c.line, 'x')), c.outcome) << c.before;
        EXPECT_EQ(copy.size(), c.outcome == CopyLine::appended ? c.before + c.line : c.before);
    }
    CopyText full(COPY_LIMIT, 'e');
    EXPECT_EQ(addCopyLine(full, "*"), CopyLine::end_marker);  // the marker is tested first
}

}  // namespace
}  // namespace copyspeed
