#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace copyspeed::test_support {

// A terminal that takes exactly what the renderer may send, autowrap off: CUP, SGR (reset, blink,
// the 8 + 8 colours), DECSTBM 1;24 and its reset (both home the cursor), DECTCEM, DECSCUSR 0 and
// 4, a line feed at the bottom of the scroll region, and UTF-8 text. It knows only what the bytes
// told it: a cell never drawn, a cursor never placed, a rendition never set (or reset to the
// terminal's default colours) are unknown and match nothing.
struct AnsiEmulator {
    static constexpr int UNKNOWN = -1;
    static constexpr char32_t NEVER_DRAWN = 0xFFFFFFFF;
    static constexpr int DEFAULT_STYLE = 0;
    static constexpr int UNDERLINE_STYLE = 4;

    struct Shown {
        char32_t code_point = NEVER_DRAWN;
        int attribute = UNKNOWN;
    };

    explicit AnsiEmulator(int terminal_rows) : rows(terminal_rows) {}

    int rows;  // 25, or 24
    std::array<Shown, SCREEN_CELLS> cells{};
    int row = UNKNOWN;
    int column = UNKNOWN;
    // A glyph went into column 80 and the cursor stayed there: another one would need autowrap.
    bool at_row_end = false;
    bool region_set = false;  // rows 1 to 24 scroll
    int cursor_visible = UNKNOWN;
    int cursor_style = UNKNOWN;
    int foreground = UNKNOWN;
    int background = UNKNOWN;
    bool blink = false;
};

// Takes one whole write of the renderer, which must leave the whole terminal as the scroll
// region. The first byte or sequence the terminal is not known to take stops it: what and where.
[[nodiscard]] std::optional<std::string> applyBytes(AnsiEmulator& terminal, std::string_view bytes);

// The first difference between what the terminal shows and `screen`, on the terminal's rows: a
// cell, the cursor's visibility, its style (an underline for scan lines 4 to 5, else the default
// shape) or, when visible, its place. Nothing when it shows the screen.
[[nodiscard]] std::optional<std::string> firstDifference(const AnsiEmulator& terminal,
                                                         const Screen& screen);

}  // namespace copyspeed::test_support
