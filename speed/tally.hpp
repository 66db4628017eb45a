#pragma once

#include <cstdint>

#include "console/text_console.hpp"
#include "copy/copy_state.hpp"

namespace copyspeed {

struct CopyTally {
    std::int16_t bit_count = 0;        // Morse units to send the copy, gaps included
    std::int16_t word_count = 0;       // one plus the number of blanks
    std::int16_t character_count = 0;  // letters count 1, digits and marks 2
    bool operator==(const CopyTally&) const = default;
};

struct CharacterWeight {
    std::int16_t bits = 0;
    std::int16_t weight = 0;
    bool operator==(const CharacterWeight&) const = default;
};

// Bits and character weight of a non-blank character; 0 and 0 for one that Morse cannot carry.
CharacterWeight characterWeight(char character);

// The tally of cells 1 to copy_length. A count past 32767 ends the program with error 6.
CopyTally tallyCopy(TextConsole& console, const CopyCells& copy_cells, std::int16_t copy_length);

}  // namespace copyspeed
