#include "windows/console_keys.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "backend/key_decoder.hpp"
#include "encoding/code_page.hpp"
#include "encoding/line_ends.hpp"

namespace copyspeed {
namespace {

// The Alt key: a character typed as Alt and digits on the keypad comes with Alt's release.
constexpr std::uint16_t VIRTUAL_KEY_ALT = 0x12;

constexpr char16_t DEL = 0x7F;  // Ctrl+Backspace

constexpr bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The scan codes of the keys without a character that the program knows; F11 and F12 have
// codes of their own there.
std::optional<std::uint8_t> keyScan(std::uint16_t scan_code) {
    constexpr std::uint16_t PC_F11 = 87;
    constexpr std::uint16_t PC_F12 = 88;
    // Only these codes pass unchanged; others, such as 42 for Shift, give no key. Each listed
    // value is a byte, so the narrowing after a match loses nothing.
    constexpr std::array<std::uint8_t, 20> KNOWN = {
        scan_code::F1,      scan_code::F2,        scan_code::F3,     scan_code::F4,
        scan_code::F5,      scan_code::F6,        scan_code::F7,     scan_code::F8,
        scan_code::F9,      scan_code::F10,       scan_code::HOME,   scan_code::UP,
        scan_code::PAGE_UP, scan_code::LEFT,      scan_code::RIGHT,  scan_code::END,
        scan_code::DOWN,    scan_code::PAGE_DOWN, scan_code::INSERT, scan_code::DELETE};
    if (scan_code == PC_F11) {
        return scan_code::F11;
    }
    if (scan_code == PC_F12) {
        return scan_code::F12;
    }
    if (std::find(KNOWN.begin(), KNOWN.end(), scan_code) != KNOWN.end()) {
        return static_cast<std::uint8_t>(scan_code);
    }
    return std::nullopt;
}

}  // namespace

void ConsoleKeyTranslator::translate(const ConsoleKey& key, std::vector<InputEvent>& out) {
    const bool alt_composed = !key.key_down && key.virtual_key == VIRTUAL_KEY_ALT;
    // A release counts only when it is Alt's and carries a composed character; Alt let go by
    // itself gives nothing.
    if (!key.key_down && !(alt_composed && key.character != 0)) {
        return;
    }
    // A count of 0 still means one key.
    const int repeat = std::max<int>(key.repeat_count, 1);
    // This path leaves a waiting first half alone, so an event without a character between two
    // halves doesn't split the pair.
    if (key.character == 0) {
        if (const auto scan = keyScan(key.scan_code)) {
            for (int i = 0; i < repeat; ++i) {
                out.push_back(InputEvent{InputEvent::Kind::key, Key{0, *scan}});
            }
        }
        return;
    }
    const char16_t unit = key.character;
    if (isHighSurrogate(unit)) {
        // The earlier half can no longer be completed, so it is reported before the new one takes
        // its place.
        if (high_surrogate_ != 0) {
            unknown(out);
        }
        high_surrogate_ = unit;
        return;
    }
    if (isLowSurrogate(unit)) {
        if (high_surrogate_ == 0) {
            unknown(out);
            return;
        }
        // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        const char32_t code_point =
            0x10000 + ((static_cast<char32_t>(high_surrogate_) - 0xD800) << 10) + (unit - 0xDC00);
        high_surrogate_ = 0;
        character(code_point, repeat, out);
        return;
    }
    // The waiting half was typed first, so its unknown character goes out ahead of this one.
    if (high_surrogate_ != 0) {
        high_surrogate_ = 0;
        unknown(out);
    }
    character(unit, repeat, out);
}

// Half of a pair without the other half: one character the code page lacks.
void ConsoleKeyTranslator::unknown(std::vector<InputEvent>& out) {
    out.push_back(InputEvent{InputEvent::Kind::key, Key{UNKNOWN_CHARACTER_CODE, 0}});
}

void ConsoleKeyTranslator::character(char32_t code_point, int repeat,
                                     std::vector<InputEvent>& out) {
    InputEvent event{InputEvent::Kind::key, Key{}};
    // The console gives Ctrl+C and Ctrl+Enter as the bytes a terminal sends for them.
    if (code_point == CTRL_C) {
        event = InputEvent{InputEvent::Kind::break_request, Key{}};
    } else if (code_point == LINE_FEED) {
        event.key.code = key_code::ENTER;
    } else if (code_point == DEL) {
        event.key.code = key_code::BACKSPACE;
    } else if (code_point < 0x80) {
        event.key.code = static_cast<std::uint8_t>(code_point);
    } else {
        event.key.code = codeForTypedCharacter(code_point);
    }
    for (int i = 0; i < repeat; ++i) {
        out.push_back(event);
    }
}

}  // namespace copyspeed
