#pragma once

#include <cstdint>

namespace copyspeed {

// A key: an 8-bit character code and a scan code. A key that produces no character (cursor and
// function keys) has code 0 and its PC scan code.
struct Key {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    bool operator==(const Key&) const = default;
};

namespace key_code {
inline constexpr std::uint8_t BACKSPACE = 8;
inline constexpr std::uint8_t TAB = 9;
inline constexpr std::uint8_t ENTER = 13;
inline constexpr std::uint8_t ESC = 27;
}  // namespace key_code

namespace scan_code {
inline constexpr std::uint8_t F1 = 59;
inline constexpr std::uint8_t F2 = 60;
inline constexpr std::uint8_t F3 = 61;
inline constexpr std::uint8_t F4 = 62;
inline constexpr std::uint8_t F5 = 63;
inline constexpr std::uint8_t F6 = 64;
inline constexpr std::uint8_t F7 = 65;
inline constexpr std::uint8_t F8 = 66;
inline constexpr std::uint8_t F9 = 67;
inline constexpr std::uint8_t F10 = 68;
inline constexpr std::uint8_t HOME = 71;
inline constexpr std::uint8_t UP = 72;
inline constexpr std::uint8_t PAGE_UP = 73;
inline constexpr std::uint8_t LEFT = 75;
inline constexpr std::uint8_t RIGHT = 77;
inline constexpr std::uint8_t END = 79;
inline constexpr std::uint8_t DOWN = 80;
inline constexpr std::uint8_t PAGE_DOWN = 81;
inline constexpr std::uint8_t INSERT = 82;
inline constexpr std::uint8_t DELETE = 83;
inline constexpr std::uint8_t F11 = 133;
inline constexpr std::uint8_t F12 = 134;
}  // namespace scan_code

// What the keyboard side delivers: a key, or the break request (Ctrl+C, standing for Ctrl+Break).
struct InputEvent {
    enum class Kind : std::uint8_t { key, break_request };
    Kind kind = Kind::key;
    Key key{};
    bool operator==(const InputEvent&) const = default;
};

}  // namespace copyspeed
