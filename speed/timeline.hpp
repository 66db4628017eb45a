#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "copy/morse_code.hpp"

namespace copyspeed {

// The gap after every character: with it a character's units run from its start to the start of
// the next one.
inline constexpr int CHARACTER_GAP_UNITS = 3;
// A blank adds 4 units: with the 3-unit gap already counted after the character before it, that
// makes the 7-unit gap between words. The same 4 units close a text.
inline constexpr int BLANK_UNITS = 4;
inline constexpr int CLOSING_UNITS = 4;

// Morse units split as Farnsworth timing weighs them: the units inside characters (elements and
// the gaps between them) keep the character speed's unit, the spacing units (the 3 after each
// character, the 4 of each blank, the closing 4) may be stretched.
struct MorseUnits {
    std::int64_t inside = 0;
    std::int64_t spacing = 0;
    [[nodiscard]] constexpr std::int64_t total() const { return inside + spacing; }
    bool operator==(const MorseUnits&) const = default;
};

// What one character adds, as the tally counts it: a legal character its code and its 3-unit
// gap, a blank its 4; nothing for a character Morse cannot carry.
constexpr MorseUnits characterUnits(char character) {
    if (character == BLANK) {
        return {0, BLANK_UNITS};
    }
    const MorseCharacter* const entry = findLegalCharacter(character);
    if (entry == nullptr) {
        return {};
    }
    return {codeUnits(entry->code), CHARACTER_GAP_UNITS};
}

// The text's timeline: where each of its characters starts, counted in units from the text's
// start, and last where the text ends, its closing 4 units included (text.size() + 1 entries).
// The last entry's total is the tally's bit count of the same legal text.
std::vector<MorseUnits> textTimeline(std::string_view text);

}  // namespace copyspeed
