/*
 * Derives a copy's sending time and speeds in a fixed order: the unit's length gives the copy's
 * minutes, and both speeds divide by those minutes. The effective speed and bits_per_word must not
 * be 0, as they are divisors.
 */
#include "speed/speed_figures.hpp"

#include "numbers/extended.hpp"

namespace copyspeed {
namespace {

constexpr float SECONDS_PER_MINUTE = 60.0F;

// Every operand is a single (16-bit counts are exact in single precision), taken exactly.
Extended ext(float value) {
    return extendedFromDouble(value);
}

}  // namespace

SpeedFigures computeSpeedFigures(const CopyTally& tally, const MeasurementSettings& settings) {
    const Extended minute = ext(SECONDS_PER_MINUTE);
    const Extended bits_per_word = ext(settings.bits_per_word);
    const Extended bit_count = ext(tally.bit_count);
    const Extended character_count = ext(tally.character_count);

    SpeedFigures figures;
    figures.seconds_per_bit = toFloat(minute / (ext(settings.effective_speed) * bits_per_word));
    // At 20 WPM and 50 bits a word a unit lasts 0.06 s, so 1000 bits take about 1 minute.
    figures.copy_minutes = toFloat(bit_count * ext(figures.seconds_per_bit) / minute);
    figures.actual_wpm = toFloat(bit_count / bits_per_word / ext(figures.copy_minutes));
    figures.apparent_wpm =
        toFloat(character_count / ext(float{CHARACTERS_PER_WORD}) / ext(figures.copy_minutes));
    return figures;
}

}  // namespace copyspeed
