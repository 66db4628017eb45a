#include "speed/tally.hpp"

#include <limits>
#include <optional>

#include "copy/morse_code.hpp"

namespace copyspeed {
namespace {

// The gap after every character: with it a character's bits are the units from its start to
// the start of the next one.
constexpr int CHARACTER_GAP_UNITS = 3;
// A blank adds 4 units: with the 3-unit gap already counted after the character before it, that
// makes the 7-unit gap between words. The same 4 units close the copy.
constexpr std::int16_t BLANK_BITS = 4;
constexpr std::int16_t CLOSING_BITS = 4;
// A letter counts one character, a digit or a mark two.
constexpr std::int16_t LETTER_WEIGHT = 1;
constexpr std::int16_t DIGIT_OR_MARK_WEIGHT = 2;

// Adds without passing 32767; false, with the counter unchanged, where it would.
bool add(std::int16_t& counter, std::int16_t amount) {
    if (counter > std::numeric_limits<std::int16_t>::max() - amount) {
        return false;
    }
    counter = static_cast<std::int16_t>(counter + amount);
    return true;
}

std::optional<FatalPlace> tallyInto(CopyTally& tally, std::string_view copy) {
    for (const char character : copy) {
        if (character == BLANK) {
            if (!add(tally.bit_count, BLANK_BITS)) {
                return FatalPlace::tally_blank_bits;
            }
            if (!add(tally.word_count, 1)) {
                return FatalPlace::tally_word_count;
            }
            continue;
        }
        const CharacterWeight weight = characterWeight(character);
        if (!add(tally.bit_count, weight.bits)) {
            return FatalPlace::tally_character_bits;
        }
        if (!add(tally.character_count, weight.weight)) {
            return FatalPlace::tally_character_count;
        }
    }
    if (!add(tally.bit_count, CLOSING_BITS)) {
        return FatalPlace::tally_closing_bits;
    }
    return std::nullopt;
}

}  // namespace

CharacterWeight characterWeight(char character) {
    const MorseCharacter* entry = findLegalCharacter(character);
    if (entry == nullptr || character == BLANK) {
        return {};
    }
    const bool letter =
        (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
    return {static_cast<std::int16_t>(codeUnits(entry->code) + CHARACTER_GAP_UNITS),
            letter ? LETTER_WEIGHT : DIGIT_OR_MARK_WEIGHT};
}

std::variant<CopyTally, TallyOverflow> tallyCopy(std::string_view copy) {
    CopyTally tally{0, 1, 0};
    if (const std::optional<FatalPlace> place = tallyInto(tally, copy)) {
        return TallyOverflow{*place};
    }
    return tally;
}

}  // namespace copyspeed
