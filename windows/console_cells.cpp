/*
 * Converts screen cells and cursor shapes to the console's form. Glyphs come from a table of
 * UTF-16 units, decoded once from the code page's UTF-8 and then looked up by cell code.
 */
#include "windows/console_cells.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "encoding/code_page.hpp"

namespace copyspeed {
namespace {

// Every glyph of the code page is in the Basic Multilingual Plane: one UTF-16 unit.
char16_t glyphUnit(std::uint8_t code) {
    const std::string_view utf8 = glyphUtf8(code);
    const auto byte = [&utf8](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(utf8[i]));
    };
    char32_t point = 0;
    if (utf8.size() == 1) {
        point = byte(0);
    } else if (utf8.size() == 2) {
        // For example, the bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
        point = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    } else {
        // Any other length is read as three bytes: E2 94 82 gives 0x2000 | 0x500 | 2 = 0x2502.
        point = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    }
    return static_cast<char16_t>(point);
}

const std::array<char16_t, 256>& glyphUnits() {
    // Built on the first call; the language makes that initialisation happen once even with
    // several threads.
    static const std::array<char16_t, 256> UNITS = [] {
        std::array<char16_t, 256> table{};
        for (std::size_t code = 0; code < table.size(); ++code) {
            table[code] = glyphUnit(static_cast<std::uint8_t>(code));
        }
        return table;
    }();
    return UNITS;
}

constexpr int SCAN_LINES = 8;
constexpr std::uint32_t FULL = 100;

}  // namespace

ConsoleCell consoleCell(Cell cell) {
    return {glyphUnits()[cell.code],
            static_cast<std::uint16_t>(cell.attribute & ~BLINK_BIT & 0xFF)};
}

std::uint32_t cursorSizePercent(std::uint8_t first, std::uint8_t last) {
    const int lines = std::clamp(int{last} - int{first} + 1, 1, SCAN_LINES);
    return std::clamp<std::uint32_t>(FULL * static_cast<std::uint32_t>(lines) / SCAN_LINES, 1,
                                     FULL);
}

}  // namespace copyspeed
