#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/screen.hpp"

namespace copyspeed {

// What the terminal shows now, as far as the renderer knows: the frame it last sent, and the
// cursor and rendition that frame left the terminal with.
//
// The renderer counts on nothing but its own frames writing to the terminal. Whatever else writes
// there must say so before the next frame: invalidateFrame after anything that may change cells
// or the terminal's size (a clear, a notice, a resize), forgetCursorAndRendition after anything
// that leaves the cells alone but may move the cursor, change its shape or visibility, or set a
// rendition.
struct TerminalFrame {
    std::array<Cell, SCREEN_CELLS> cells{};
    std::array<bool, SCREEN_CELLS> known{};  // false forces the cell to be sent again
    int rows = SCREEN_ROWS;                  // terminal rows in use: 25, or 24 on a 24-row terminal
    std::uint32_t scroll_count = 0;
    // The cursor's shape and visibility as last sent; not known forces both to be sent.
    bool cursor_state_known = false;
    bool cursor_visible = false;
    bool underline_cursor = false;
    // Where the terminal's cursor stands, shown or not; row 0 when not known. Column 81 after a
    // glyph in column 80: autowrap is off, so the cursor stays on column 80, but a glyph sent
    // there next would depend on how the terminal treats the end of a row, so it gets a move.
    int cursor_row = 0;
    int cursor_column = 0;
    // The cell attribute that the terminal's rendition shows; nothing when not known.
    std::optional<std::uint8_t> rendition;
};

// Appends to `out` the escape sequences and UTF-8 text that turn what `frame` says the terminal
// shows into `screen`, and updates `frame` to match. Only what changed is sent: cells, the
// rendition, the cursor's place, shape and visibility; the glyphs of a few unchanged cells go
// again only where that moves the cursor in fewer bytes than a move. When the screen has
// scrolled rows 1 to 24 since the last frame, the terminal scrolls them too where that costs
// fewer bytes.
void renderFrame(const Screen& screen, TerminalFrame& frame, std::string& out);

// Forgets what the terminal shows, cursor and rendition included, so that the next frame is drawn
// in full (after a clear or a resize).
void invalidateFrame(TerminalFrame& frame);

// Forgets the terminal's cursor (place, shape, visibility) and rendition, but not its cells.
void forgetCursorAndRendition(TerminalFrame& frame);

// The screen as a backend leaves the terminal: `screen` with its cursor shown, where the
// terminal's own cursor goes on for what comes next, or hidden, where nothing can come.
Screen lastScreen(const Screen& screen, bool cursor_visible);

}  // namespace copyspeed
