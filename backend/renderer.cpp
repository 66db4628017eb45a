#include "backend/renderer.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "backend/escape_sequences.hpp"
#include "backend/terminal_size.hpp"
#include "encoding/code_page.hpp"

namespace copyspeed {

namespace {

using namespace escape;

// At the bottom of the scroll region a line feed scrolls the region up one row.
constexpr char LINE_FEED = '\n';

constexpr int SGR_FOREGROUND = 30;
constexpr int SGR_BRIGHT_FOREGROUND = 90;
constexpr int SGR_BACKGROUND = 40;
constexpr int SGR_BLINK = 5;

// Text-mode colours count blue, green, red; the terminal's count red, green, blue.
constexpr std::array<int, 8> TERMINAL_COLOUR = {0, 4, 2, 6, 1, 5, 3, 7};

// Scan lines 4 to 5 of the cell: the cursor shown as an underline.
constexpr std::uint8_t UNDERLINE_FIRST_LINE = 4;
constexpr std::uint8_t UNDERLINE_LAST_LINE = 5;

std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>(row - 1) * SCREEN_COLUMNS +
           static_cast<std::size_t>(column - 1);
}

void appendRendition(std::string& out, std::uint8_t attribute) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    const int foreground_base = foreground < 8 ? SGR_FOREGROUND : SGR_BRIGHT_FOREGROUND;
    out += SGR_RESET_THEN;
    out += std::to_string(foreground_base + TERMINAL_COLOUR[foreground & 0x07]);
    out += ';';
    out += std::to_string(SGR_BACKGROUND + TERMINAL_COLOUR[background]);
    if ((attribute & BLINK_BIT) != 0) {
        out += ';';
        out += std::to_string(SGR_BLINK);
    }
    out += SGR_FINAL;
}

// Moves the terminal's cursor right along its row to `column` by sending again the glyphs it
// passes over, when the terminal shows them in its rendition and they cost fewer bytes than
// `limit`. False when it does not.
bool moveOverShownCells(TerminalFrame& frame, int column, std::size_t limit, std::string& out) {
    if (!frame.rendition || frame.cursor_column >= column) {
        return false;
    }
    std::string glyphs;
    for (int passed = frame.cursor_column; passed < column; ++passed) {
        const std::size_t index = cellIndex(frame.cursor_row, passed);
        const Cell& shown = frame.cells[index];
        if (!frame.known[index] || shown.attribute != *frame.rendition) {
            return false;
        }
        glyphs += glyphUtf8(shown.code);
        if (glyphs.size() >= limit) {
            return false;
        }
    }
    out += glyphs;
    return true;
}

void moveCursor(TerminalFrame& frame, int row, int column, std::string& out) {
    if (frame.cursor_row == row && frame.cursor_column == column) {
        return;
    }
    std::string move;
    appendCursorPosition(row, column, move);
    if (frame.cursor_row != row || !moveOverShownCells(frame, column, move.size(), out)) {
        out += move;
    }
    frame.cursor_row = row;
    frame.cursor_column = column;
}

// Whether the terminal shows the row as the screen has it. Cells are two bytes with no padding,
// so a row compares as memory.
bool rowShown(const Screen& screen, const TerminalFrame& frame, int row) {
    static_assert(sizeof(Cell) == 2);
    const std::size_t start = cellIndex(row, 1);
    const auto* known = frame.known.data() + start;
    return std::find(known, known + SCREEN_COLUMNS, false) == known + SCREEN_COLUMNS &&
           std::memcmp(screen.cells.data() + start, frame.cells.data() + start,
                       SCREEN_COLUMNS * sizeof(Cell)) == 0;
}

// Sends every cell that the frame does not know to show already, and marks it known.
void appendChangedCells(const Screen& screen, TerminalFrame& frame, std::string& out) {
    for (int row = 1; row <= shownScreenRows(frame.rows); ++row) {
        // Most rows of a frame are as they were: one comparison of the row passes them.
        if (rowShown(screen, frame, row)) {
            continue;
        }
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const std::size_t index = cellIndex(row, column);
            const Cell& cell = screen.cells[index];
            if (frame.known[index] && frame.cells[index] == cell) {
                continue;
            }
            moveCursor(frame, row, column, out);
            if (frame.rendition != cell.attribute) {
                appendRendition(out, cell.attribute);
                frame.rendition = cell.attribute;
            }
            out += glyphUtf8(cell.code);
            frame.cells[index] = cell;
            frame.known[index] = true;
            frame.cursor_column = column + 1;  // 81 after column 80
        }
    }
}

// Scrolls the terminal's rows 1 to 24 up by `rows`, and the frame with them.
void appendScroll(TerminalFrame& frame, int rows, std::string& out) {
    out += SCROLL_REGION_ROWS_1_TO_24;
    out += CURSOR_TO_REGION_BOTTOM;
    out.append(static_cast<std::size_t>(rows), LINE_FEED);
    out += SCROLL_REGION_RESET;
    // DECSTBM homes the cursor.
    frame.cursor_row = 1;
    frame.cursor_column = 1;
    const std::size_t kept_from = cellIndex(rows + 1, 1);
    const std::size_t region_end = cellIndex(SCROLL_ROWS + 1, 1);
    for (std::size_t index = 0; index < region_end; ++index) {
        const bool kept = index + kept_from < region_end;
        frame.cells[index] = kept ? frame.cells[index + kept_from] : Cell{};
        frame.known[index] = kept && frame.known[index + kept_from];
    }
}

void appendCursor(const Screen& screen, TerminalFrame& frame, std::string& out) {
    const bool underline = screen.cursor_first_line == UNDERLINE_FIRST_LINE &&
                           screen.cursor_last_line == UNDERLINE_LAST_LINE;
    if (!frame.cursor_state_known || frame.underline_cursor != underline) {
        out += underline ? UNDERLINE_CURSOR : DEFAULT_CURSOR;
    }
    if (screen.cursor_visible) {
        int row = screen.row;
        int column = screen.column;
        // A pending scroll: the model's cursor at row 24, column 1 stands after the character
        // in row 24, column 80, which is still where the terminal shows it.
        if (screen.scroll_pending) {
            row = SCROLL_ROWS;
            column = SCREEN_COLUMNS;
        }
        row = std::min(row, shownScreenRows(frame.rows));
        // After a glyph in column 80 the cursor shows on column 80.
        if (frame.cursor_row != row || std::min(frame.cursor_column, SCREEN_COLUMNS) != column) {
            moveCursor(frame, row, column, out);
        }
        if (!frame.cursor_state_known || !frame.cursor_visible) {
            out += SHOW_CURSOR;
        }
    } else if (!frame.cursor_state_known || frame.cursor_visible) {
        out += HIDE_CURSOR;
    }
    frame.cursor_state_known = true;
    frame.cursor_visible = screen.cursor_visible;
    frame.underline_cursor = underline;
}

void appendFrame(const Screen& screen, TerminalFrame& frame, std::string& out) {
    appendChangedCells(screen, frame, out);
    appendCursor(screen, frame, out);
}

}  // namespace

void renderFrame(const Screen& screen, TerminalFrame& frame, std::string& out) {
    const std::uint32_t scrolled = screen.scroll_count - frame.scroll_count;
    frame.scroll_count = screen.scroll_count;
    if (scrolled < 1 || scrolled >= static_cast<std::uint32_t>(SCROLL_ROWS)) {
        appendFrame(screen, frame, out);
        return;
    }
    TerminalFrame shifted = frame;
    std::string via_scroll;
    appendScroll(shifted, static_cast<int>(scrolled), via_scroll);
    appendFrame(screen, shifted, via_scroll);
    std::string as_is;
    appendFrame(screen, frame, as_is);
    if (via_scroll.size() < as_is.size()) {
        frame = shifted;
        out += via_scroll;
    } else {
        out += as_is;
    }
}

void invalidateFrame(TerminalFrame& frame) {
    frame.known.fill(false);
    forgetCursorAndRendition(frame);
}

void forgetCursorAndRendition(TerminalFrame& frame) {
    frame.cursor_state_known = false;
    frame.cursor_row = 0;
    frame.cursor_column = 0;
    frame.rendition.reset();
}

Screen lastScreen(const Screen& screen, bool cursor_visible) {
    Screen last = screen;
    last.cursor_visible = cursor_visible;
    return last;
}

}  // namespace copyspeed
