#include "hearing/morse_reading.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copy/morse_code.hpp"

namespace copyspeed {
namespace {

TEST(MorseReadingTest, EveryPatternOfTheTableReadsAsItsCapitalAndOthersAsUnknown) {
    for (const MorseCharacter& entry : LEGAL_CHARACTER_LIST) {
        if (entry.code.empty()) {
            continue;
        }
        const char capital = entry.character >= 'a' && entry.character <= 'z'
                                 ? static_cast<char>(entry.character - 'a' + 'A')
                                 : entry.character;
        EXPECT_EQ(characterOfPattern(entry.code), capital) << entry.code;
    }
    for (const char* unknown :
         {"", "..--", ".-.-", "----", "...---", "--.--.", ".......", "........--"}) {
        EXPECT_EQ(characterOfPattern(unknown), '#') << unknown;
    }
}

// Marks keyed at whole units of `unit` samples (gaps between characters of `spacing`), each
// measured `offset` samples short, as ramps and an envelope's edges make them.
std::vector<Mark> keyedMarks(const std::string& patterns, double unit, double spacing,
                             double offset) {
    std::vector<Mark> marks;
    double time = 1000.0;
    for (const char element : patterns) {
        if (element == ' ') {
            time += 3.0 * spacing - unit;
            continue;
        }
        if (element == '|') {
            time += 4.0 * spacing;
            continue;
        }
        const double length = (element == '-' ? 3.0 : 1.0) * unit;
        marks.push_back({time + offset / 2.0, time + length - offset / 2.0});
        time += length + unit;
    }
    return marks;
}

TEST(MorseReadingTest, FiguresAreThoseOfTheKeyedLengthsWhateverTheOffset) {
    // PARIS PARIS: 100 units; "|" is the rest of a word gap.
    const std::string paris = ".--. .- .-. .. ...";
    const std::string twice = paris + " |" + paris;
    const struct {
        double unit;
        double spacing;
        double offset;
        std::string text;
        double character_wpm;
        double overall_wpm;
    } cases[] = {
        {480.0, 480.0, 0.0, "PARIS PARIS", 20.0, 20.0},
        {480.0, 480.0, 120.0, "PARIS PARIS", 20.0, 20.0},
        {480.0, 480.0, -60.0, "PARIS PARIS", 20.0, 20.0},
        // 20 WPM characters with the spacing of 13 WPM overall, as the ARRL formula gives it.
        {480.0, 8000.0 * (60.0 * 20 - 37.2 * 13) / (19.0 * 20 * 13), 80.0, "PARIS PARIS", 20.0,
         13.0},
    };
    for (const auto& c : cases) {
        const auto reading = readMorse(keyedMarks(twice, c.unit, c.spacing, c.offset), 8000);
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->text, c.text);
        EXPECT_EQ(reading->units, 100);
        EXPECT_EQ(reading->characters, 10);
        EXPECT_NEAR(reading->character_wpm, c.character_wpm, 1e-9);
        EXPECT_NEAR(reading->overall_wpm, c.overall_wpm, 1e-9);
    }
}

TEST(MorseReadingTest, AnUnknownPatternCountsItsHeardElements) {
    // "..--" has no character: 4 elements, 3 inner gaps = 1+1+3+3+3 = 11, plus 3.
    const auto reading = readMorse(keyedMarks("..-- .", 400.0, 400.0, 0.0), 8000);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->text, "#E");
    EXPECT_EQ(reading->units, 11 + 3 + 1 + 3 + 4);
}

}  // namespace
}  // namespace copyspeed
