#include "speed/tally.hpp"

#include <limits>
#include <string_view>

namespace copyspeed {
namespace {

// A blank adds 4 units: with the 3-unit gap already counted after the character before it, that
// makes the 7-unit gap between words. The same 4 units close the copy.
constexpr std::int16_t BLANK_BITS = 4;
constexpr std::int16_t CLOSING_BITS = 4;

// Bits are a character's own duration in units (dot 1, dash 3, gap inside it 1) plus the 3-unit
// gap that follows it.
struct WeightRow {
    std::string_view characters;
    CharacterWeight weight;
};

constexpr WeightRow ELEMENT_WEIGHT_TABLE[] = {
    {"eE", {4, 1}},
    {"tiTI", {6, 1}},
    {"ansANS", {8, 1}},
    {"rhdumRHDUM", {10, 1}},
    {"lfwbgvkLFWBGVK", {12, 1}},
    {"ocpxzOCPXZ", {14, 1}},
    {"yqjYQJ", {16, 1}},
    {"5", {12, 2}},
    {"46", {14, 2}},
    {"37", {16, 2}},
    {"28", {18, 2}},
    {"19", {20, 2}},
    {"0", {22, 2}},
    {",", {22, 2}},
    {".", {20, 2}},
    {"?", {18, 2}},
    {"/", {16, 2}},
};

// Places reported with a fatal overflow, one for each addition.
constexpr int PLACE_BLANK_BITS = 3101;
constexpr int PLACE_WORD_COUNT = 3102;
constexpr int PLACE_CHARACTER_BITS = 3103;
constexpr int PLACE_CHARACTER_COUNT = 3104;
constexpr int PLACE_CLOSING_BITS = 3105;

void add(TextConsole& console, std::int16_t& counter, std::int16_t amount, int place) {
    if (counter > std::numeric_limits<std::int16_t>::max() - amount) {
        console.reportFatalError(ERROR_OVERFLOW, place);
    }
    counter = static_cast<std::int16_t>(counter + amount);
}

}  // namespace

CharacterWeight characterWeight(char character) {
    for (const WeightRow& row : ELEMENT_WEIGHT_TABLE) {
        if (row.characters.find(character) != std::string_view::npos) {
            return row.weight;
        }
    }
    return {};
}

CopyTally tallyCopy(TextConsole& console, const CopyCells& copy_cells, std::int16_t copy_length) {
    CopyTally tally{0, 1, 0};
    for (int i = 1; i <= copy_length; ++i) {
        const char character = copy_cells[i];
        if (character == ' ') {
            add(console, tally.bit_count, BLANK_BITS, PLACE_BLANK_BITS);
            add(console, tally.word_count, 1, PLACE_WORD_COUNT);
            continue;
        }
        const CharacterWeight weight = characterWeight(character);
        add(console, tally.bit_count, weight.bits, PLACE_CHARACTER_BITS);
        add(console, tally.character_count, weight.weight, PLACE_CHARACTER_COUNT);
    }
    add(console, tally.bit_count, CLOSING_BITS, PLACE_CLOSING_BITS);
    return tally;
}

}  // namespace copyspeed
