#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hearing/envelope.hpp"

namespace copyspeed {

// The most recent levels kept while the stretches of tone are found, 4 bytes each: some 30 s of
// the envelope at its finest, minutes at most speeds.
inline constexpr std::uint64_t RECENT_LEVELS = std::uint64_t{1} << 19;

// A stretch of tone, from where the envelope rose through its level to where it fell through it
// again, in samples of the recording (fractions between the envelope's points interpolated).
struct Mark {
    double start = 0.0;
    double end = 0.0;
};

// The marks of an envelope. Detection: the tone is on from where the envelope rises past half of
// the way from the noise floor to the level of the marks around it and off where it falls below
// a third of the way (the hysteresis that keeps noise from breaking a mark or making one); on or
// off for less than `shortest` samples is noise. Timing: each mark's edges are where the envelope
// crosses half of the way from the floor to the strongest of the five marks around it, so that a
// slow fading or a strong noise peak moves no edge, and a mark's rise and fall are timed at the
// same level.
//
// The envelope is played three times (its floor in two, its stretches of tone with their edges),
// and memory holds the stretches and the last `recent_levels` levels alone, so that it grows with
// the marks, not with the recording; a fourth play finds the edges when a silence outlasted the
// levels kept (and for an envelope held in memory). None when the envelope could not be played
// again.
std::optional<std::vector<Mark>> findMarks(const Envelope& envelope, std::int32_t rate,
                                           std::int32_t shortest,
                                           std::uint64_t recent_levels = RECENT_LEVELS);

}  // namespace copyspeed
