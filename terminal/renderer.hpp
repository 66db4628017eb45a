#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.hpp"

namespace copyspeed {

// What the terminal shows now, as far as the renderer knows: the frame it last sent.
struct TerminalFrame {
    struct ShownCell {
        Cell cell{};
        bool known = false;  // false forces the cell to be sent again
    };
    std::array<ShownCell, SCREEN_CELLS> cells{};
    int rows = SCREEN_ROWS;  // terminal rows in use: 25, or 24 on a 24-row terminal
    std::uint32_t scroll_count = 0;
    bool cursor_known = false;
    bool cursor_visible = false;
    bool underline_cursor = false;
    // Where the renderer last placed the visible cursor; 0 when it may have moved since.
    int cursor_row = 0;
    int cursor_column = 0;
};

// Appends to `out` the escape sequences and UTF-8 text that turn what `frame` says the terminal
// shows into `screen`, and updates `frame` to match. Only changed cells are sent.
void renderFrame(const Screen& screen, TerminalFrame& frame, std::string& out);

// Forgets what the terminal shows, so that the next frame is drawn in full (after a resize).
void invalidateFrame(TerminalFrame& frame);

}  // namespace copyspeed

namespace copyspeed {

// The screen as 25 lines of UTF-8 text, each row's trailing blanks (codes 0x20, 0x00, 0xFF)
// removed and a line feed after it: what the stream mode prints when the program ends.
std::string screenAsText(const Screen& screen);

}  // namespace copyspeed
