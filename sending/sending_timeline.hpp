#pragma once

#include <cstdint>

#include "speed/timeline.hpp"

namespace copyspeed {

// The options of a sending, in whole numbers.
struct SendingOptions {
    std::int32_t speed = 20;       // character speed S, words per minute
    std::int32_t farnsworth = 20;  // overall speed F, from 5 to S; F = S: no stretching
    std::int32_t tone = 600;       // hertz
    std::int32_t rise = 5;         // milliseconds
    std::int32_t rate = 48000;     // samples a second
};

// A time as an exact fraction of seconds.
struct ExactTime {
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 1;
};

// The time from the text's start to a point of its timeline: a unit inside characters lasts
// 1.2 / S seconds, a spacing unit (60 S - 37.2 F) / (19 S F), so that over the common
// denominator 95 S F the point lies at 114 F inside + (300 S - 186 F) spacing.
ExactTime timeAt(const MorseUnits& point, const SendingOptions& options);

// The sample of that time: round(t x rate), a half rounded up.
std::int64_t sampleAt(const MorseUnits& point, const SendingOptions& options);

// The time in minutes, rounded once to the nearest single (ties to even).
float minutesOf(const ExactTime& time);

}  // namespace copyspeed
