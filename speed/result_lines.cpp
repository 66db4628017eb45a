/*
 * Lays out finished figures as five print lines and computes nothing itself. Counts and time go in
 * as number items between their labels; each speed line is a picture whose values stand in the
 * order of its # fields, so in the second one bits_per_word comes before actual_wpm.
 */
#include "speed/result_lines.hpp"

namespace copyspeed {

std::array<PrintLine, RESULT_LINE_COUNT> resultLines(const CopyTally& tally,
                                                     const MeasurementSettings& settings,
                                                     const SpeedFigures& figures) {
    // The second brace opens the array's element list, so each line can be a braced list.
    return {{
        {textItem("Total bit count="), numberItem(tally.bit_count), textItem(" Total Word count="),
         numberItem(tally.word_count), textItem(" Total character count="),
         numberItem(tally.character_count)},
        {textItem("Time required to copy stated text ="), numberItem(figures.copy_minutes),
         textItem("  minutes.")},
        {pictureItem("Apparent speed (5 char/word Punct numbers double) WPM = ###.###",
                     {figures.apparent_wpm})},
        {pictureItem("Actual Speed   (## bits/word)                     WPM = ###.###",
                     {static_cast<double>(settings.bits_per_word), figures.actual_wpm})},
        {pictureItem("Alt W Speed of Keyboard progam                    WPM = ###",
                     {static_cast<double>(settings.keyer_speed)})},
    }};
}

}  // namespace copyspeed
