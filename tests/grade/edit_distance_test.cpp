#include "grade/edit_distance.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace copyspeed {
namespace {

TEST(EditDistanceTest, KnownDistances) {
    const std::string sixty_four(64, 'E');
    const std::string long_text = std::string(100, 'A') + "PARIS" + std::string(100, 'B');
    const std::string thousand(1000, 'E');
    std::string spread_errors = thousand;
    spread_errors[10] = 'T';
    spread_errors[500] = 'T';
    spread_errors[999] = 'T';
    // 300 letters with no period, and 150 characters that are none of them.
    std::string stretch;
    for (std::uint32_t state = 1; stretch.size() < 300;) {
        state = (state * 1103515245U) + 12345U;
        stretch += static_cast<char>('A' + ((state >> 16U) % 26));
    }
    const std::string moved(150, '#');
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
        // Long texts of equal length: a few errors far apart, and more errors than the narrow
        // band of the first try holds, so that the band must widen.
        {"few_errors_in_a_long_text", spread_errors, thousand, 3},
        {"distance_beyond_the_first_band", std::string(100, 'T') + thousand.substr(100), thousand,
         100},
        {"every_character_wrong", std::string(1000, 'T'), thousand, 1000},
        // The best way shifts by 150 characters, far off the diagonal: 150 deleted at the
        // front, 150 inserted at the end.
        {"stretch_moved_from_the_front_to_the_end", moved + stretch, stretch + moved, 300},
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
