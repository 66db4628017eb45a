#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace copyspeed {

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLUMNS = 80;
// Rows 1 to SCROLL_ROWS scroll; the last row never does.
inline constexpr int SCROLL_ROWS = 24;
inline constexpr std::size_t SCREEN_CELLS = std::size_t{SCREEN_ROWS} * SCREEN_COLUMNS;

// Colour attribute: bits 0-3 foreground, bits 4-6 background, bit 7 blink.
inline constexpr std::uint8_t BLINK_BIT = 0x80;
inline constexpr std::uint8_t LIGHT_GREY_ON_BLACK = 0x07;

struct Cell {
    std::uint8_t code = ' ';
    std::uint8_t attribute = LIGHT_GREY_ON_BLACK;
    bool operator==(const Cell&) const = default;
};

// The console's own picture of the 80 x 25 text screen: cells, cursor, colours.
// It knows nothing of any terminal; the renderer shows it.
struct Screen {
    std::array<Cell, SCREEN_CELLS> cells{};
    int row = 1;     // 1..25
    int column = 1;  // 1..80
    // A character filled column 80 of the bottom scroll row as the last of its item: the cursor
    // stands at row 24, column 1, but the scroll that goes with it waits for the next character or
    // end of line.
    bool scroll_pending = false;
    bool cursor_visible = true;
    std::uint8_t cursor_first_line = 6;
    std::uint8_t cursor_last_line = 7;
    std::uint8_t attribute = LIGHT_GREY_ON_BLACK;
    std::uint8_t border = 0;
    // Scrolls done so far; lets the renderer follow a scroll with one terminal scroll.
    std::uint32_t scroll_count = 0;

    Cell& at(int r, int c) { return cells[index(r, c)]; }
    [[nodiscard]] const Cell& at(int r, int c) const { return cells[index(r, c)]; }
    static std::size_t index(int r, int c) {
        return (static_cast<std::size_t>(r) - 1) * SCREEN_COLUMNS +
               (static_cast<std::size_t>(c) - 1);
    }
};

void clearScreen(Screen& screen);
// False when the row or column is out of range (nothing changes then).
[[nodiscard]] bool locate(Screen& screen, int row, int column, int visible, int first_line,
                          int last_line);
// Each part may be left out. False when a given value is out of range (nothing changes then).
[[nodiscard]] bool setColours(Screen& screen, std::optional<int> foreground,
                              std::optional<int> background, std::optional<int> border);
// The character writer: every byte is a cell code, none has a control meaning.
void writeCharacters(Screen& screen, std::string_view text);
// The fit test, then the character writer: an item of at most 80 characters that does not fit on
// the rest of the row starts on the next one.
void writeItem(Screen& screen, std::string_view item);
void endLine(Screen& screen);
// The line editor's back-move: one cell back (across a row boundary, never before row 1,
// column 1), a blank written there, the cursor left on it.
void moveBack(Screen& screen);
// The text of one row, 80 codes.
std::string_view rowText(const Screen& screen, int row, std::array<char, SCREEN_COLUMNS>& buffer);

}  // namespace copyspeed
