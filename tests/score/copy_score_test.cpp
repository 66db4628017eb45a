/*
 * Scores copies held in memory and looks at how each one ends and with which figures. fileOf makes
 * the copy and measurementSettings the speeds; scoreCopy then looks for illegal characters before
 * it tallies bits, words and characters.
 */
#include "score/copy_score.hpp"

#include <gtest/gtest.h>

#include <string>

namespace copyspeed {
namespace {

CopyFile fileOf(std::string copy, bool too_long = false) {
    return CopyFile{std::move(copy), too_long, {}, std::nullopt};
}

TEST(CopyScoreTest, TheWorkedExample) {
    const CopyScore score = scoreCopy(fileOf("PARIS PARIS"), measurementSettings(50, 20, 1.0F));
    EXPECT_EQ(score.status, CopyStatus::legal);
    EXPECT_EQ(score.tally, (CopyTally{100, 2, 10}));
    // 100 bits at 20 words of 50 bits a minute, rounded to a single at each step, end just below
    // 0.1 minutes. Two words in that time are then just above 20 a minute.
    EXPECT_EQ(score.figures.copy_minutes, 0.099999994F);
    EXPECT_EQ(score.figures.actual_wpm, 20.000002F);
    EXPECT_EQ(score.figures.apparent_wpm, 20.000002F);
}

TEST(CopyScoreTest, EachWayACopyEnds) {
    // 1489 zeros tally 32762 bits. One more zero, five dashes with their gaps, takes 22 bits and
    // passes 32767, the most that 16 signed bits hold.
    const std::string zeros_that_fit(1489, '0');
    const std::string zeros_that_overflow(1490, '0');
    const struct {
        const char* name;
        CopyFile file;
        CopyStatus status;
        std::vector<std::size_t> illegal;
    } cases[] = {
        {"empty", fileOf(""), CopyStatus::legal, {}},
        {"largest_tally", fileOf(zeros_that_fit), CopyStatus::legal, {}},
        {"illegal_first_and_last", fileOf("*PARIS-"), CopyStatus::illegal, {0, 6}},
        {"decoded_character", fileOf("caf\x82"), CopyStatus::illegal, {3}},
        {"overflow", fileOf(zeros_that_overflow), CopyStatus::overflow, {}},
        // The check comes before the tally, as on the screens.
        {"illegal_and_overflowing", fileOf(zeros_that_overflow + "*"), CopyStatus::illegal, {1490}},
        {"too_long", fileOf("PARIS", true), CopyStatus::too_long, {}},
    };
    for (const auto& c : cases) {
        const CopyScore score = scoreCopy(c.file, measurementSettings(50, 20, 1.0F));
        EXPECT_EQ(score.status, c.status) << c.name;
        EXPECT_EQ(score.illegal_positions, c.illegal) << c.name;
    }
    EXPECT_EQ(
        scoreCopy(fileOf(zeros_that_overflow), measurementSettings(50, 20, 1.0F)).overflow_place,
        FatalPlace::tally_character_bits);
    // The last figure is twice 1489, as a digit counts for two characters.
    EXPECT_EQ(scoreCopy(fileOf(zeros_that_fit), measurementSettings(50, 20, 1.0F)).tally,
              (CopyTally{32762, 1, 2978}));
}

TEST(CopyScoreTest, ExitStatusOfEachStatus) {
    EXPECT_EQ(exitStatusFor(CopyStatus::legal), 0);
    EXPECT_EQ(exitStatusFor(CopyStatus::illegal), 1);
    EXPECT_EQ(exitStatusFor(CopyStatus::too_long), 1);
    EXPECT_EQ(exitStatusFor(CopyStatus::overflow), 1);
    // An unreadable file has a status of its own, so a script can tell it from a copy that failed.
    EXPECT_EQ(exitStatusFor(CopyStatus::unreadable), 2);
}

}  // namespace
}  // namespace copyspeed
