#include "grade/equal_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace copyspeed {
namespace {

TEST(EqualRunTest, CountsUpToTheFirstDifferenceOrTheLimit) {
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // A difference at every place around the words of eight, and limits on either side of one.
    for (std::size_t differs = 0; differs < text.size(); ++differs) {
        std::string other = text;
        other[differs] = '#';
        for (std::size_t limit = 0; limit <= text.size(); ++limit) {
            EXPECT_EQ(equalRun(text.data(), other.data(), limit), std::min(differs, limit))
                << "difference at " << differs << ", limit " << limit;
        }
    }
    EXPECT_EQ(equalRun(text.data(), text.data(), text.size()), text.size());
}

}  // namespace
}  // namespace copyspeed
