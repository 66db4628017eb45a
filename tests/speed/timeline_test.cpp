#include "speed/timeline.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "copy/morse_code.hpp"
#include "speed/tally.hpp"

namespace copyspeed {
namespace {

using Units = std::vector<MorseUnits>;

TEST(TimelineTest, WhereEachCharacterStarts) {
    const struct {
        std::string_view text;
        Units starts;  // each character's start, then the end
    } cases[] = {
        {"", {{0, 4}}},
        {" ", {{0, 0}, {0, 8}}},
        {"E", {{0, 0}, {1, 7}}},
        {"T", {{0, 0}, {3, 7}}},
        // P .--. 11 units, A .- 5, R .-. 7, I .. 3, S ... 5: 31 inside, 15 after them, 4 closing.
        {"PARIS", {{0, 0}, {11, 3}, {16, 6}, {23, 9}, {26, 12}, {31, 19}}},
        {"e e", {{0, 0}, {1, 3}, {1, 7}, {2, 14}}},
        {"  5", {{0, 0}, {0, 4}, {0, 8}, {9, 15}}},
        {"?.", {{0, 0}, {15, 3}, {32, 10}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textTimeline(c.text), c.starts) << '"' << c.text << '"';
    }
}

// The worked example: PARIS PARIS at 50 units a word, and its end as the tally's bit count.
TEST(TimelineTest, EndsAtTheTallysBitCount) {
    const std::vector<std::string> texts = {
        "PARIS PARIS", "PARIS", " leading", "trailing  ", "0123456789", "a.b,c?d/e", "x  y",
    };
    for (const std::string& text : texts) {
        const auto tally = tallyCopy(text);
        ASSERT_TRUE(std::holds_alternative<CopyTally>(tally)) << text;
        EXPECT_EQ(textTimeline(text).back().total(), std::get<CopyTally>(tally).bit_count) << text;
    }
    EXPECT_EQ(textTimeline("PARIS PARIS").back(), (MorseUnits{62, 38}));
}

// Every legal character's share is its code and the gap after it, as the tally counts its bits.
TEST(TimelineTest, EveryCharactersShareIsItsTallyBits) {
    for (const MorseCharacter& entry : LEGAL_CHARACTER_LIST) {
        const MorseUnits units = characterUnits(entry.character);
        if (entry.character == BLANK) {
            EXPECT_EQ(units, (MorseUnits{0, BLANK_UNITS}));
            continue;
        }
        EXPECT_EQ(units.inside, codeUnits(entry.code)) << entry.character;
        EXPECT_EQ(units.total(), characterWeight(entry.character).bits) << entry.character;
    }
    EXPECT_EQ(characterUnits('#'), MorseUnits{});
}

}  // namespace
}  // namespace copyspeed
