#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hearing/envelope.hpp"

namespace copyspeed {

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
// The envelope is played four times (its floor in two, its stretches of tone, their edges), and
// memory holds the stretches alone, so that it grows with the marks, not with the recording.
// None when the envelope could not be played again.
std::optional<std::vector<Mark>> findMarks(const Envelope& envelope, std::int32_t rate,
                                           std::int32_t shortest);

}  // namespace copyspeed
