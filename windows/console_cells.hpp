#pragma once

#include <cstdint>

#include "console/screen.hpp"

namespace copyspeed {

// A screen cell as the console's cell interface (CHAR_INFO) takes it.
struct ConsoleCell {
    char16_t character = u' ';
    std::uint16_t attributes = LIGHT_GREY_ON_BLACK;
    bool operator==(const ConsoleCell&) const = default;
};

// The cell's glyph in UTF-16, and its colours: the console's 16 colours are the PC's, bit for
// bit, but for the blink bit, which the console would show as a bright background.
ConsoleCell consoleCell(Cell cell);

// The console's cursor size (a percentage of the cell) for a cursor from scan line `first` to
// `last` of the PC's eight.
std::uint32_t cursorSizePercent(std::uint8_t first, std::uint8_t last);

}  // namespace copyspeed
