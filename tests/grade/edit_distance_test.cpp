#include "grade/edit_distance.hpp"

#include <gtest/gtest.h>

#include <string>

namespace copyspeed {
namespace {

TEST(EditDistanceTest, KnownDistances) {
    const std::string sixty_four(64, 'E');
    const std::string long_text = std::string(100, 'A') + "PARIS" + std::string(100, 'B');
    const struct {
        const char* name;
        std::string text;
        std::string target;
        std::size_t distance;
    } cases[] = {
        {"both_empty", "", "", 0},
        {"empty_text", "", "PARIS", 5},
        {"empty_target", "PARIS", "", 5},
        {"equal", "PARIS", "PARIS", 0},
        {"one_replaced", "PARIS", "PAROS", 1},
        {"one_inserted", "PARS", "PARIS", 1},
        {"one_deleted", "PARIIS", "PARIS", 1},
        {"classic", "KITTEN", "SITTING", 3},
        {"reversed_classic", "SITTING", "KITTEN", 3},
        {"nothing_in_common", "ABC", "XYZW", 4},
        {"swapped_pair", "AB", "BA", 2},
        // Targets of exactly one block, just over it, and of several blocks.
        {"one_full_block", sixty_four, sixty_four, 0},
        {"one_full_block_one_short", sixty_four.substr(1), sixty_four, 1},
        {"just_over_a_block", sixty_four + "T", sixty_four + "E", 1},
        {"block_against_nothing", "", sixty_four + "T", 65},
        {"long_target_short_text", "PARIS", long_text, 200},
        {"long_text_short_target", long_text, "PARIS", 200},
        {"long_one_replaced_in_the_middle", std::string(100, 'A') + "PAROS" + std::string(100, 'B'),
         long_text, 1},
        {"bytes_above_ascii", "\x82\xFF", "\xFF\x82\xFF", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditDistanceTo(c.target).from(c.text), c.distance) << c.name;
    }
}

TEST(EditDistanceTest, OneTargetForManyTexts) {
    const EditDistanceTo distance("CQ CQ DE DL1ABC");
    EXPECT_EQ(distance.from("CQ CQ DE DL1ABC"), 0U);
    EXPECT_EQ(distance.from("CQ CQ DE DL1ABD"), 1U);
    EXPECT_EQ(distance.from(""), 15U);
    EXPECT_EQ(distance.from("CQ CQ DE DL1ABC"), 0U);
}

}  // namespace
}  // namespace copyspeed
