#include "console/screen.hpp"

#include <algorithm>
#include <cstddef>
#include <span>

namespace copyspeed {
namespace {

constexpr int LINE_WIDTH = SCREEN_COLUMNS;
constexpr int MAX_FOREGROUND = 31;
constexpr int MAX_BACKGROUND = 15;
constexpr int MAX_BORDER = 15;
constexpr int MAX_SCAN_LINE = 32;

// Every cell of `cells` blank in `attribute`, by copies that double what is done: a plain fill of
// two-byte cells compiles (GCC 12, x86-64) to a loop that reloads its pattern through the stack
// on every pass, about eight times slower.
void blankCells(std::span<Cell> cells, std::uint8_t attribute) {
    if (cells.empty()) {
        return;
    }
    cells.front() = Cell{' ', attribute};
    for (std::size_t done = 1; done < cells.size(); done *= 2) {
        std::copy_n(cells.begin(), std::min(done, cells.size() - done),
                    cells.begin() + static_cast<std::ptrdiff_t>(done));
    }
}

// Rows 1 to 24 move up one; row 24 becomes blank in the current colours; row 25 stays.
void scrollUp(Screen& screen) {
    auto row_start = [&](int r) {
        return screen.cells.begin() + static_cast<std::ptrdiff_t>(Screen::index(r, 1));
    };
    std::copy(row_start(2), row_start(SCROLL_ROWS + 1), row_start(1));
    blankCells({row_start(SCROLL_ROWS), row_start(SCROLL_ROWS + 1)}, screen.attribute);
    ++screen.scroll_count;
}

void doPendingScroll(Screen& screen) {
    if (screen.scroll_pending) {
        screen.scroll_pending = false;
        scrollUp(screen);
    }
}

}  // namespace

void clearScreen(Screen& screen) {
    blankCells(screen.cells, screen.attribute);
    screen.row = 1;
    screen.column = 1;
    screen.scroll_pending = false;
}

bool locate(Screen& screen, int row, int column, int visible, int first_line, int last_line) {
    if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS) {
        return false;
    }
    screen.row = row;
    screen.column = column;
    screen.scroll_pending = false;
    screen.cursor_visible = visible != 0;
    if (first_line >= 0 && last_line >= 0 && first_line <= MAX_SCAN_LINE &&
        last_line <= MAX_SCAN_LINE) {
        screen.cursor_first_line = static_cast<std::uint8_t>(first_line);
        screen.cursor_last_line = static_cast<std::uint8_t>(last_line);
    }
    return true;
}

bool setColours(Screen& screen, std::optional<int> foreground, std::optional<int> background,
                std::optional<int> border) {
    auto out_of_range = [](std::optional<int> value, int max) {
        return value && (*value < 0 || *value > max);
    };
    if (out_of_range(foreground, MAX_FOREGROUND) || out_of_range(background, MAX_BACKGROUND) ||
        out_of_range(border, MAX_BORDER)) {
        return false;
    }
    auto attribute = static_cast<unsigned>(screen.attribute);
    if (foreground) {
        // 16..31 are the blinking forms of 0..15.
        const auto value = static_cast<unsigned>(*foreground);
        attribute = (attribute & 0x70U) | (value & 0x0FU) | (value >= 16 ? BLINK_BIT : 0U);
    }
    if (background) {
        attribute = (attribute & 0x8FU) | ((static_cast<unsigned>(*background) & 0x07U) << 4U);
    }
    screen.attribute = static_cast<std::uint8_t>(attribute);
    if (border) {
        screen.border = static_cast<std::uint8_t>(*border);
    }
    return true;
}

void writeCharacters(Screen& screen, std::string_view text) {
    while (!text.empty()) {
        doPendingScroll(screen);
        // As much of the text as the row holds, at once.
        const int columns_left = LINE_WIDTH - screen.column + 1;
        const auto room = static_cast<std::size_t>(columns_left);
        const std::size_t count = std::min(room, text.size());
        // Field by field from a local attribute: GCC 12 builds whole cells through the stack, and
        // reloads an attribute read through `screen` after every byte stored.
        Cell* const cells = &screen.at(screen.row, screen.column);
        const std::uint8_t attribute = screen.attribute;
        for (std::size_t i = 0; i < count; ++i) {
            cells[i].code = static_cast<std::uint8_t>(text[i]);
            cells[i].attribute = attribute;
        }
        text.remove_prefix(count);
        if (count < room) {
            screen.column += static_cast<int>(count);
            return;
        }
        screen.column = 1;
        if (screen.row < SCROLL_ROWS) {
            ++screen.row;
            continue;
        }
        // From the bottom scroll row (or row 25) the cursor goes to row 24 and the screen scrolls;
        // after the last character of an item the scroll waits.
        screen.row = SCROLL_ROWS;
        if (text.empty()) {
            screen.scroll_pending = true;
        } else {
            scrollUp(screen);
        }
    }
}

void writeItem(Screen& screen, std::string_view item) {
    if (item.empty()) {
        return;
    }
    const auto length = static_cast<int>(std::min<std::size_t>(item.size(), LINE_WIDTH + 1));
    if (length <= LINE_WIDTH && screen.column + length - 1 > LINE_WIDTH) {
        endLine(screen);
    }
    writeCharacters(screen, item);
}

void endLine(Screen& screen) {
    doPendingScroll(screen);
    screen.column = 1;
    if (screen.row < SCROLL_ROWS) {
        ++screen.row;
    } else {
        screen.row = SCROLL_ROWS;
        scrollUp(screen);
    }
}

void moveBack(Screen& screen) {
    if (screen.scroll_pending) {
        // The cursor stands after the character in row 24, column 80: step back onto it.
        screen.scroll_pending = false;
        screen.row = SCROLL_ROWS;
        screen.column = LINE_WIDTH;
    } else if (screen.column > 1) {
        --screen.column;
    } else if (screen.row > 1) {
        --screen.row;
        screen.column = LINE_WIDTH;
    }
    screen.at(screen.row, screen.column) = Cell{' ', screen.attribute};
}

std::string_view rowText(const Screen& screen, int row, std::array<char, SCREEN_COLUMNS>& buffer) {
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
        buffer[c - 1] = static_cast<char>(screen.at(row, c).code);
    }
    return {buffer.data(), buffer.size()};
}

}  // namespace copyspeed
