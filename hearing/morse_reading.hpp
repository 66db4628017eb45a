#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "hearing/keying.hpp"

namespace copyspeed {

// What the marks of a recording say, and how fast they were sent.
struct MorseReading {
    std::string text;             // the characters, `#` for a pattern Morse has no character for,
                                  // one blank for each gap between words
    std::int64_t units = 0;       // the text's units as the tally counts them
    std::int32_t characters = 0;  // the text's characters other than blanks
    double character_wpm = 0.0;
    double overall_wpm = 0.0;
};

// The length of a dot among the marks, in samples: the mean of the shorter of the two kinds of
// mark (all of them when they are of one kind), or none when there are no marks.
std::optional<double> dotLength(std::span<const Mark> marks);

// The marks read as Morse: the marks sorted into dots and dashes and the gaps into those inside a
// character, between characters and between words, all by clustering (Lloyd's algorithm in one
// dimension, two centres at a time), so that no speed is assumed and hand keying and Farnsworth
// spacing read as well as a keyer's. Each mark's measured length is short of its keyed one, and
// each gap's long, by the same offset (the tone's ramps and the envelope's edges): a least-squares
// fit of the dots, dashes and gaps inside characters to whole units finds it, and the figures
// use the lengths as keyed.
std::optional<MorseReading> readMorse(std::span<const Mark> marks, std::int32_t rate);

// The character of a pattern of dots and dashes ('.' and '-'), `#` when Morse has none.
char characterOfPattern(std::string_view pattern);

}  // namespace copyspeed
