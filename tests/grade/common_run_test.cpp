#include "grade/common_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace copyspeed {
namespace {

TEST(CommonRunTest, LongestRunEndingAtEachCharacter) {
    const struct {
        const char* name;
        std::string indexed;
        std::string other;
        std::vector<std::int32_t> lengths;
    } cases[] = {
        {"empty_other", "PARIS", "", {}},
        {"empty_indexed", "", "AB", {0, 0}},
        {"same", "PARIS", "PARIS", {1, 2, 3, 4, 5}},
        {"nothing_shared", "ABC", "XYZ", {0, 0, 0}},
        {"broken_and_resumed", "PARIS", "PAXRIS", {1, 2, 0, 1, 2, 3}},
        {"run_moves_to_a_later_place", "ABCXBCD", "ABCD", {1, 2, 3, 3}},
        {"repeats", "AAAA", "AAAAAA", {1, 2, 3, 4, 4, 4}},
        {"runs_at_the_last_character", "XYZPARIS", "QPARIS", {0, 1, 2, 3, 4, 5}},
        {"bytes_above_ascii", "\x82\xFF\x82", "\xFF\x82\x82", {1, 2, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonRunIndex(c.indexed).commonRunLengths(c.other), c.lengths) << c.name;
    }
}

}  // namespace
}  // namespace copyspeed
