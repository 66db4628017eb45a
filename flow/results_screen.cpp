#include "flow/results_screen.hpp"

namespace copyspeed {

void showResultsScreen(TextConsole& console, const CopyTally& tally,
                       const MeasurementSettings& settings, const SpeedFigures& figures) {
    locateAt(console, 11, 1);
    console.printText("Total bit count=");
    console.printNumber(tally.bit_count);
    console.printText(" Total Word count=");
    console.printNumber(tally.word_count);
    console.printText(" Total character count=");
    console.printNumber(tally.character_count);
    console.endLine();

    locateAt(console, 13, 1);
    console.printText("Time required to copy stated text =");
    console.printNumber(figures.copy_minutes);
    console.printText("  minutes.");
    console.endLine();

    locateAt(console, 15, 1);
    console.printUsing("Apparent speed (5 char/word Punct numbers double) WPM = ###.###",
                       {figures.apparent_wpm});
    console.endLine();

    locateAt(console, 17, 1);
    console.printUsing("Actual Speed   (## bits/word)                     WPM = ###.###",
                       {static_cast<double>(settings.bits_per_word), figures.actual_wpm});
    console.endLine();

    locateAt(console, 19, 1);
    console.printUsing("Alt W Speed of Keyboard progam                    WPM = ###",
                       {static_cast<double>(settings.keyer_speed)});
    console.endLine();

    locateAt(console, 21, 1);
    console.promptedInput("Touch <CR> to proceed. ", ItemKind::text);
}

}  // namespace copyspeed
