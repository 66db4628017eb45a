#include "encoding/code_page.hpp"

#include <array>
#include <cstddef>

namespace copyspeed {

namespace {

constexpr std::size_t CODE_COUNT = 256;

// Code page 437 as each code shows. 0x00 and 0xFF (the no-break space) are a plain blank, so the
// terminal never gets a control character or an invisible one.
// clang-format off
constexpr std::array<std::string_view, CODE_COUNT> GLYPHS = {
    /* 0x00 */ " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    /* 0x10 */ "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    /* 0x20 */ " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    /* 0x30 */ "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    /* 0x40 */ "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    /* 0x50 */ "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    /* 0x60 */ "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    /* 0x70 */ "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    /* 0x80 */ "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    /* 0x90 */ "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    /* 0xA0 */ "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    /* 0xB0 */ "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    /* 0xC0 */ "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    /* 0xD0 */ "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    /* 0xE0 */ "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    /* 0xF0 */ "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};
// clang-format on

constexpr char32_t NO_BREAK_SPACE = 0xA0;
constexpr std::uint8_t NO_BREAK_SPACE_CODE = 0xFF;
constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

// The UTF-8 form of a code point that is no surrogate and at most LAST_CODE_POINT.
std::string_view encodeUtf8(char32_t code_point, std::array<char, 4>& buffer) {
    const auto byte = [](char32_t bits) {
        return static_cast<char>(static_cast<std::uint8_t>(bits));
    };
    if (code_point < 0x80) {
        buffer[0] = byte(code_point);
        return {buffer.data(), 1};
    }
    if (code_point < 0x800) {
        buffer[0] = byte(0xC0 | (code_point >> 6));
        buffer[1] = byte(0x80 | (code_point & 0x3F));
        return {buffer.data(), 2};
    }
    if (code_point < 0x10000) {
        buffer[0] = byte(0xE0 | (code_point >> 12));
        buffer[1] = byte(0x80 | ((code_point >> 6) & 0x3F));
        buffer[2] = byte(0x80 | (code_point & 0x3F));
        return {buffer.data(), 3};
    }
    buffer[0] = byte(0xF0 | (code_point >> 18));
    buffer[1] = byte(0x80 | ((code_point >> 12) & 0x3F));
    buffer[2] = byte(0x80 | ((code_point >> 6) & 0x3F));
    buffer[3] = byte(0x80 | (code_point & 0x3F));
    return {buffer.data(), 4};
}

}  // namespace

std::string_view glyphUtf8(std::uint8_t code) {
    return GLYPHS[code];
}

std::uint8_t codeForTypedCharacter(char32_t code_point) {
    if (code_point >= 0x20 && code_point <= 0x7E) {
        return static_cast<std::uint8_t>(code_point);
    }
    // 0xFF shows as a plain blank, but it is the code page's no-break space.
    if (code_point == NO_BREAK_SPACE) {
        return NO_BREAK_SPACE_CODE;
    }
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (code_point < 0xA0 || surrogate || code_point > LAST_CODE_POINT) {
        return UNKNOWN_CHARACTER_CODE;
    }
    std::array<char, 4> buffer{};
    const std::string_view typed = encodeUtf8(code_point, buffer);
    for (std::size_t code = 0x80; code < NO_BREAK_SPACE_CODE; ++code) {
        if (GLYPHS[code] == typed) {
            return static_cast<std::uint8_t>(code);
        }
    }
    return UNKNOWN_CHARACTER_CODE;
}

}  // namespace copyspeed
