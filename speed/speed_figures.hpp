#pragma once

#include <cstdint>

#include "speed/measurement_settings.hpp"
#include "speed/tally.hpp"

namespace copyspeed {

// A word of the apparent speed is 5 weighted characters, and one minute of sending at a speed
// is 5 characters for each of its words per minute.
inline constexpr std::int32_t CHARACTERS_PER_WORD = 5;

struct SpeedFigures {
    float seconds_per_bit = 0.0F;  // length of one Morse unit at the effective speed
    float copy_minutes = 0.0F;     // time to send the whole copy
    float actual_wpm = 0.0F;       // words of bits_per_word units per minute
    float apparent_wpm = 0.0F;     // words of 5 weighted characters per minute
};

// Each formula keeps its intermediate results at 64-bit precision and rounds only its result to
// single precision; a later formula takes the stored single of an earlier one.
SpeedFigures computeSpeedFigures(const CopyTally& tally, const MeasurementSettings& settings);

}  // namespace copyspeed
