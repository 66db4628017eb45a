#pragma once

#include <algorithm>
#include <array>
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

// The characters a copy may hold, in the order a search tries them: the blank, the letters
// about in the order of their frequency in English text, the digits and the four marks.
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

// The entry of a character, searched in list order; nullptr for a character Morse cannot carry.
constexpr const MorseCharacter* findLegalCharacter(char character) {
    const auto* found = std::find_if(
        LEGAL_CHARACTER_LIST.begin(), LEGAL_CHARACTER_LIST.end(),
        [character](const MorseCharacter& entry) { return entry.character == character; });
    return found == LEGAL_CHARACTER_LIST.end() ? nullptr : found;
}

constexpr bool isLegalCharacter(char character) {
    return findLegalCharacter(character) != nullptr;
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
