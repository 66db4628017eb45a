/*
 * Checks the finished text of the result lines, from a tally and settings through the computed
 * figures to the printed string. Whole lines are compared, so spacing and number format count as
 * much as the values.
 */
#include "speed/result_lines.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace copyspeed {
namespace {

std::array<std::string, RESULT_LINE_COUNT> resultTexts(const CopyTally& tally,
                                                       std::int16_t bits_per_word,
                                                       std::int16_t keyer_speed, float ratio) {
    const MeasurementSettings settings = measurementSettings(bits_per_word, keyer_speed, ratio);
    // The same settings go to the figures and to the lines, so the two cannot disagree about them.
    const auto lines = resultLines(tally, settings, computeSpeedFigures(tally, settings));
    std::array<std::string, RESULT_LINE_COUNT> texts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        texts[i] = lineText(lines[i]);
    }
    return texts;
}

TEST(ResultLinesTest, WorkedExampleReadsAsTheScreenShowsIt) {
    const std::string wpm = "                     WPM = ";
    // By hand the time is 100 bits / 50 bits a word / 20 words a minute = 0.1 minute; the expected
    // digits are 9.999999E-2, so a rounded 0.1 fails.
    EXPECT_EQ(resultTexts({100, 2, 10}, 50, 20, 1.0F),
              (std::array<std::string, RESULT_LINE_COUNT>{
                  "Total bit count= 100  Total Word count= 2  Total character count= 10 ",
                  "Time required to copy stated text = 9.999999E-2   minutes.",
                  "Apparent speed (5 char/word Punct numbers double) WPM =  20.000",
                  "Actual Speed   (50 bits/word)" + wpm + " 20.000",
                  "Alt W Speed of Keyboard progam                    WPM =  20",
              }));
    EXPECT_EQ(resultTexts({8, 1, 1}, 32767, 100, 1.9F)[2],
              "Apparent speed (5 char/word Punct numbers double) WPM = %155643.250");
}

}  // namespace
}  // namespace copyspeed
