#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace copyspeed {

inline constexpr int LEGAL_CHARACTER_COUNT = 67;

// A character that a copy may hold and its International Morse code: '.' a dot, '-' a dash.
struct MorseCharacter {
    char character;
    std::string_view code;
};

// The blank stands for the gap between words and has no code of its own.
inline constexpr char BLANK = ' ';

// The characters a copy may hold: the blank, the letters about in the order of their frequency
// in English text, the digits and the four marks.
// Lower and upper case are separate entries with the same code.
// clang-format off
inline constexpr std::array<MorseCharacter, LEGAL_CHARACTER_COUNT> LEGAL_CHARACTER_LIST = {{
    {' ', ""},
    {'e', "."}, {'E', "."}, {'t', "-"}, {'T', "-"}, {'a', ".-"}, {'A', ".-"},
    {'o', "---"}, {'O', "---"}, {'n', "-."}, {'N', "-."}, {'i', ".."}, {'I', ".."},
    {'s', "..."}, {'S', "..."}, {'r', ".-."}, {'R', ".-."}, {'h', "...."}, {'H', "...."},
    {'l', ".-.."}, {'L', ".-.."},
    {'d', "-.."}, {'D', "-.."}, {'c', "-.-."}, {'C', "-.-."}, {'u', "..-"}, {'U', "..-"},
    {'p', ".--."}, {'P', ".--."}, {'f', "..-."}, {'F', "..-."}, {'m', "--"}, {'M', "--"},
    {'w', ".--"}, {'W', ".--"}, {'y', "-.--"}, {'Y', "-.--"}, {'b', "-..."}, {'B', "-..."},
    {'g', "--."}, {'G', "--."},
    {'0', "-----"}, {'1', ".----"}, {'2', "..---"}, {'3', "...--"}, {'4', "....-"},
    {'5', "....."}, {'6', "-...."}, {'7', "--..."}, {'8', "---.."}, {'9', "----."},
    {'v', "...-"}, {'V', "...-"}, {'k', "-.-"}, {'K', "-.-"}, {'q', "--.-"}, {'Q', "--.-"},
    {'x', "-..-"}, {'X', "-..-"}, {'j', ".---"}, {'J', ".---"},
    {'z', "--.."}, {'Z', "--.."},
    {'.', ".-.-.-"}, {',', "--..--"}, {'?', "..--.."}, {'/', "-..-."},
}};
// clang-format on

// The place of every code in LEGAL_CHARACTER_LIST, NO_LEGAL_ENTRY for a code Morse cannot carry.
// Built from the list at compile time, so that a lookup costs one index and the two never
// disagree; the entries are all different, so the list order never changes a result.
inline constexpr std::uint8_t NO_LEGAL_ENTRY = 0xFF;
inline constexpr std::array<std::uint8_t, 256> LEGAL_CHARACTER_INDEX = [] {
    std::array<std::uint8_t, 256> index{};
    index.fill(NO_LEGAL_ENTRY);
    for (std::size_t entry = 0; entry < LEGAL_CHARACTER_LIST.size(); ++entry) {
        index[static_cast<unsigned char>(LEGAL_CHARACTER_LIST[entry].character)] =
            static_cast<std::uint8_t>(entry);
    }
    return index;
}();

// The entry of a character; nullptr for a character Morse cannot carry.
constexpr const MorseCharacter* findLegalCharacter(char character) {
    const std::uint8_t entry = LEGAL_CHARACTER_INDEX[static_cast<unsigned char>(character)];
    return entry == NO_LEGAL_ENTRY ? nullptr : &LEGAL_CHARACTER_LIST[entry];
}

constexpr bool isLegalCharacter(char character) {
    return LEGAL_CHARACTER_INDEX[static_cast<unsigned char>(character)] != NO_LEGAL_ENTRY;
}

// Morse timing in units: a dot 1, a dash 3, the gap between the elements of a character 1.
inline constexpr int DOT_UNITS = 1;
inline constexpr int DASH_UNITS = 3;
inline constexpr int ELEMENT_GAP_UNITS = 1;

// How long the code of a character lasts, in units, without the gap after it.
constexpr int codeUnits(std::string_view code) {
    if (code.empty()) {
        return 0;
    }
    int units = ELEMENT_GAP_UNITS * static_cast<int>(code.size() - 1);
    for (const char element : code) {
        units += element == '.' ? DOT_UNITS : DASH_UNITS;
    }
    return units;
}

}  // namespace copyspeed
