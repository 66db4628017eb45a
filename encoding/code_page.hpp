#pragma once

#include <cstdint>
#include <string_view>

namespace copyspeed {

// The code given to a typed character that the code page lacks.
inline constexpr std::uint8_t UNKNOWN_CHARACTER_CODE = 254;

// The UTF-8 form of how a cell code shows: codes 0x00 and 0xFF as a plain blank, 0x01-0x1F and 0x7F
// as their graphic forms, never a control character.
std::string_view glyphUtf8(std::uint8_t code);

// Codes 0x20-0x7E show as themselves: their glyphs are the ASCII characters of the codes.
constexpr bool isShownAsItself(std::uint8_t code) {
    return code >= 0x20 && code <= 0x7E;
}

// Codes 0x20, 0x00 and 0xFF all show as a blank.
constexpr bool isShownAsBlank(std::uint8_t code) {
    return code == ' ' || code == 0x00 || code == 0xFF;
}

// The code of a typed character (a Unicode code point): 0x20-0x7E and 0x80-0xFF by their glyphs;
// every other character, the graphic forms of the control codes included, gives 254.
std::uint8_t codeForTypedCharacter(char32_t code_point);

}  // namespace copyspeed
