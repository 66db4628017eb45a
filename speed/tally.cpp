#include "speed/tally.hpp"

#include <array>
#include <cstdint>
#include <limits>

#include "copy/morse_code.hpp"
#include "speed/timeline.hpp"

namespace copyspeed {
namespace {

// The gaps as the text's timeline counts them.
constexpr std::int16_t BLANK_BITS = BLANK_UNITS;
constexpr std::int16_t CLOSING_BITS = CLOSING_UNITS;
// A letter counts one character, a digit or a mark two.
constexpr std::int16_t LETTER_WEIGHT = 1;
constexpr std::int16_t DIGIT_OR_MARK_WEIGHT = 2;

// What one code adds to each counter of the tally.
struct CodeTally {
    std::int16_t bits = 0;
    std::int16_t words = 0;
    std::int16_t characters = 0;
};

// Every code's share of the tally, built at compile time from the Morse table: a legal character's
// bits and weight, the blank's bits and word, nothing for a code Morse cannot carry.
constexpr std::array<CodeTally, 256> CODE_TALLIES = [] {
    std::array<CodeTally, 256> tallies{};
    for (const MorseCharacter& entry : LEGAL_CHARACTER_LIST) {
        const char character = entry.character;
        const bool letter =
            (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
        tallies[static_cast<unsigned char>(character)] =
            character == BLANK
                ? CodeTally{BLANK_BITS, 1, 0}
                : CodeTally{static_cast<std::int16_t>(codeUnits(entry.code) + CHARACTER_GAP_UNITS),
                            0, letter ? LETTER_WEIGHT : DIGIT_OR_MARK_WEIGHT};
    }
    return tallies;
}();

constexpr const CodeTally& codeTally(char character) {
    return CODE_TALLIES[static_cast<unsigned char>(character)];
}

// Adds without passing 32767; false, with the counter unchanged, where it would.
bool add(std::int16_t& counter, std::int16_t amount) {
    if (counter > std::numeric_limits<std::int16_t>::max() - amount) {
        return false;
    }
    counter = static_cast<std::int16_t>(counter + amount);
    return true;
}

// The addition that first passes 32767, for a copy whose totals pass it, counting one addition at
// a time: the closing bits when none inside the copy does.
FatalPlace firstOverflow(std::string_view copy) {
    CopyTally tally{0, 1, 0};
    for (const char character : copy) {
        const CodeTally& share = codeTally(character);
        if (character == BLANK) {
            if (!add(tally.bit_count, share.bits)) {
                return FatalPlace::tally_blank_bits;
            }
            if (!add(tally.word_count, share.words)) {
                return FatalPlace::tally_word_count;
            }
            continue;
        }
        if (!add(tally.bit_count, share.bits)) {
            return FatalPlace::tally_character_bits;
        }
        if (!add(tally.character_count, share.characters)) {
            return FatalPlace::tally_character_count;
        }
    }
    return FatalPlace::tally_closing_bits;
}

}  // namespace

CharacterWeight characterWeight(char character) {
    if (character == BLANK) {
        return {};
    }
    const CodeTally& share = codeTally(character);
    return {share.bits, share.characters};
}

std::variant<CopyTally, TallyOverflow> tallyCopy(std::string_view copy) {
    // No share is negative, so the counters only grow: totals within 32767 never passed it on the
    // way, and only a copy whose totals pass it is counted again an addition at a time.
    std::int64_t bits = CLOSING_BITS;
    std::int64_t words = 1;
    std::int64_t characters = 0;
    for (const char character : copy) {
        const CodeTally& share = codeTally(character);
        bits += share.bits;
        words += share.words;
        characters += share.characters;
    }
    constexpr std::int64_t LIMIT = std::numeric_limits<std::int16_t>::max();
    if (bits <= LIMIT && words <= LIMIT && characters <= LIMIT) {
        return CopyTally{static_cast<std::int16_t>(bits), static_cast<std::int16_t>(words),
                         static_cast<std::int16_t>(characters)};
    }
    return TallyOverflow{firstOverflow(copy)};
}

}  // namespace copyspeed
