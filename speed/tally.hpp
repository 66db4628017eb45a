#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "lines/fatal_error.hpp"

namespace copyspeed {

struct CopyTally {
    std::int16_t bit_count = 0;        // Morse units to send the copy, gaps included
    std::int16_t word_count = 0;       // one plus the number of blanks
    std::int16_t character_count = 0;  // letters count 1, digits and marks 2
    bool operator==(const CopyTally&) const = default;
};

// A counter would have passed 32767 at this addition.
struct TallyOverflow {
    FatalPlace place;
    bool operator==(const TallyOverflow&) const = default;
};

struct CharacterWeight {
    std::int16_t bits = 0;
    std::int16_t weight = 0;
    bool operator==(const CharacterWeight&) const = default;
};

// Bits and character weight of a non-blank character; 0 and 0 for one that Morse cannot carry.
CharacterWeight characterWeight(char character);

// The tally of a copy whose every character is legal.
std::variant<CopyTally, TallyOverflow> tallyCopy(std::string_view copy);

}  // namespace copyspeed
