#pragma once

#include <algorithm>

#include "console/screen.hpp"

namespace copyspeed {

// A terminal's size in cells.
struct TerminalSize {
    int rows = SCREEN_ROWS;
    int columns = SCREEN_COLUMNS;
};

// The screen fits a terminal of 80 x 24 at least: one of 24 rows leaves row 25 out.
constexpr bool screenFits(TerminalSize size) {
    return size.columns >= SCREEN_COLUMNS && size.rows >= SCROLL_ROWS;
}

// The rows of the screen that a terminal of `terminal_rows` rows shows where the screen fits:
// all 25, or rows 1 to 24 on a terminal of 24.
constexpr int shownScreenRows(int terminal_rows) {
    return terminal_rows >= SCREEN_ROWS ? SCREEN_ROWS : SCROLL_ROWS;
}

// The rows of the screen left on a terminal too small for it when the program ends: as many as
// fit above the line kept for what comes next.
constexpr int croppedScreenRows(TerminalSize size) {
    return std::min(SCREEN_ROWS, size.rows - 1);
}

}  // namespace copyspeed
