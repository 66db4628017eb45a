#include "speed/speed_figures.hpp"

#include "console/extended.hpp"

namespace copyspeed {
namespace {

constexpr float SECONDS_PER_MINUTE = 60.0F;
constexpr float CHARACTERS_PER_WORD = 5.0F;

Extended ext(float value) {
    return extendedFromDouble(value);
}

}  // namespace

SpeedFigures computeSpeedFigures(const CopyTally& tally, const MeasurementSettings& settings) {
    // 16-bit counts are exact in single precision, so converting them first changes nothing.
    const float bits_per_word = settings.bits_per_word;
    const float bit_count = tally.bit_count;
    const float character_count = tally.character_count;

    SpeedFigures figures;
    figures.seconds_per_bit = toFloat(divide(
        ext(SECONDS_PER_MINUTE), multiply(ext(settings.effective_speed), ext(bits_per_word))));
    figures.copy_minutes = toFloat(
        divide(multiply(ext(bit_count), ext(figures.seconds_per_bit)), ext(SECONDS_PER_MINUTE)));
    figures.actual_wpm =
        toFloat(divide(divide(ext(bit_count), ext(bits_per_word)), ext(figures.copy_minutes)));
    figures.apparent_wpm = toFloat(
        divide(divide(ext(character_count), ext(CHARACTERS_PER_WORD)), ext(figures.copy_minutes)));
    return figures;
}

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
    console.promptedInput("Touch <CR> to proceed. ", EntryOptions{}, ItemKind::text);
}

}  // namespace copyspeed
