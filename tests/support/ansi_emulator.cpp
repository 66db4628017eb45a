/*
 * Plays the renderer's bytes into a model of a terminal and compares the result with the screen
 * they should show. applyBytes hands each position to controlSequence, lineFeed or text; each of
 * them changes the terminal and moves on, or returns a failure that ends the write. All state
 * lives in the AnsiEmulator, so a later write carries on from the cursor, colours and cells the
 * earlier one left. firstDifference only reads that state, and makes sense after a write that was
 * accepted.
 */
#include "tests/support/ansi_emulator.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <vector>

#include "encoding/code_page.hpp"
#include "tests/support/utf8.hpp"

namespace copyspeed::test_support {
namespace {

constexpr char ESC = 0x1B;
constexpr char LINE_FEED = 0x0A;
constexpr char DEL = 0x7F;
// Larger parameters are clamped: the renderer sends none near this.
constexpr int PARAMETER_MAX = 10000;

using Failure = std::optional<std::string>;

// The position counts from 0 at the start of the write given to applyBytes, not from the
// terminal's first write.
Failure failAt(std::size_t at, std::string_view what) {
    return "byte " + std::to_string(at) + ": " + std::string(what);
}

// How each cell code shows, as one code point; a glyph that is not one never matches a cell.
const std::array<char32_t, 256>& glyphCodePoints() {
    // Built on the first call and kept, since firstDifference looks up a glyph for each cell it
    // compares.
    static const std::array<char32_t, 256> TABLE = [] {
        std::array<char32_t, 256> points{};
        for (std::size_t code = 0; code < points.size(); ++code) {
            const std::optional<std::u32string> decoded =
                decodeUtf8(glyphUtf8(static_cast<std::uint8_t>(code)));
            // NEVER_DRAWN lies beyond U+10FFFF, the last code point, so no decoded text can equal
            // it.
            points[code] =
                decoded && decoded->size() == 1 ? decoded->front() : AnsiEmulator::NEVER_DRAWN;
        }
        return points;
    }();
    return TABLE;
}

std::string describe(char32_t code_point) {
    if (code_point == AnsiEmulator::NEVER_DRAWN) {
        return "nothing drawn";
    }
    // Padded to at least four digits: a space reads U+0020.
    std::ostringstream text;
    text << "U+" << std::hex << std::uppercase << std::setw(4) << std::setfill('0')
         << static_cast<std::uint32_t>(code_point);
    return text.str();
}

// Decimal parameters separated by ';', an empty one counting as 0; nothing when another byte
// stands among them.
std::optional<std::vector<int>> parameters(std::string_view text) {
    // Starting with one 0 means the result is never empty, which cursorPosition relies on for
    // values[0]. An empty text gives {0}, and "1;" gives {1, 0}.
    std::vector<int> values(1, 0);
    for (const char c : text) {
        if (c == ';') {
            values.push_back(0);
        } else if (c >= '0' && c <= '9') {
            // The clamp is applied at each digit, so the product stays at or below 10000 * 10 + 9
            // and cannot overflow however long the number is.
            values.back() = std::min(values.back() * 10 + (c - '0'), PARAMETER_MAX);
        } else {
            return std::nullopt;
        }
    }
    return values;
}

void home(AnsiEmulator& terminal) {
    terminal.row = 1;
    terminal.column = 1;
    terminal.at_row_end = false;
}

// A row or column that is 0 or left out counts as 1, so a bare CSI H goes to 1;1. The target is
// checked before anything is stored: a refused move leaves the cursor where it was.
Failure cursorPosition(AnsiEmulator& terminal, const std::vector<int>& values, std::size_t at) {
    if (values.size() > 2) {
        return failAt(at, "CUP with more than a row and a column");
    }
    const int row = std::max(values[0], 1);
    const int column = values.size() > 1 ? std::max(values[1], 1) : 1;
    if (row > terminal.rows || column > SCREEN_COLUMNS) {
        return failAt(at, "cursor moved off the terminal to " + std::to_string(row) + ";" +
                              std::to_string(column));
    }
    terminal.row = row;
    terminal.column = column;
    terminal.at_row_end = false;
    return std::nullopt;
}

Failure rendition(AnsiEmulator& terminal, const std::vector<int>& values, std::size_t at) {
    // The terminal's colours count red, green, blue; text-mode colours blue, green, red.
    constexpr std::array<int, 8> TEXT_MODE_COLOUR = {0, 4, 2, 6, 1, 5, 3, 7};
    // Values apply from left to right, so 0;37;40 first forgets both colours and then sets
    // foreground 7 and background 0. On a refused value, those before it have already taken
    // effect.
    for (const int value : values) {
        if (value == 0) {
            terminal.foreground = AnsiEmulator::UNKNOWN;
            terminal.background = AnsiEmulator::UNKNOWN;
            terminal.blink = false;
        } else if (value == 5) {
            terminal.blink = true;
        } else if (value >= 30 && value <= 37) {
            // For example 31, red, takes entry 1 and becomes text-mode colour 4.
            terminal.foreground = TEXT_MODE_COLOUR[static_cast<std::size_t>(value - 30)];
        } else if (value >= 90 && value <= 97) {
            terminal.foreground = 8 + TEXT_MODE_COLOUR[static_cast<std::size_t>(value - 90)];
        } else if (value >= 40 && value <= 47) {
            terminal.background = TEXT_MODE_COLOUR[static_cast<std::size_t>(value - 40)];
        } else {
            return failAt(at, "SGR " + std::to_string(value));
        }
    }
    return std::nullopt;
}

// The sequence at `start`, which holds ESC; where the next byte is goes to `next`.
Failure controlSequence(AnsiEmulator& terminal, std::string_view bytes, std::size_t start,
                        std::size_t& next) {
    // A sequence is read as parameter bytes 0x30 to 0x3F, then intermediate bytes 0x20 to 0x2F,
    // then one final byte 0x40 to 0x7E. Bytes from 0x80 up fall outside all three ranges whether
    // char is signed or not.
    std::size_t i = start + 1;
    if (i >= bytes.size() || bytes[i] != '[') {
        return failAt(start, "ESC that starts no control sequence");
    }
    const std::size_t body = ++i;
    while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) {
        ++i;
    }
    const std::size_t intermediates = i;
    while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) {
        ++i;
    }
    if (i >= bytes.size() || bytes[i] < 0x40 || bytes[i] > 0x7E) {
        return failAt(start, "control sequence without its final byte");
    }
    next = i + 1;
    const std::string_view sequence = bytes.substr(body, next - body);
    const char final_byte = sequence.back();
    // The region is matched as exact text, so another one such as 2;24r falls through to the
    // unknown sequence at the end. Setting and resetting both move the cursor, so a renderer has
    // to place it again afterwards.
    if (sequence == "1;24r" || sequence == "r") {
        terminal.region_set = sequence != "r";
        home(terminal);
        return std::nullopt;
    }
    if (sequence == "?25h" || sequence == "?25l") {
        terminal.cursor_visible = final_byte == 'h' ? 1 : 0;
        return std::nullopt;
    }
    if (sequence == "4 q" || sequence == "0 q") {
        terminal.cursor_style =
            sequence.front() == '4' ? AnsiEmulator::UNDERLINE_STYLE : AnsiEmulator::DEFAULT_STYLE;
        return std::nullopt;
    }
    // Only the bytes before the intermediates are parsed. Here i stands on the final byte, so
    // intermediates == i says that there were no intermediate bytes. A private marker such as ? is
    // no digit and makes the parse fail.
    const std::optional<std::vector<int>> values =
        parameters(bytes.substr(body, intermediates - body));
    if (values && intermediates == i && final_byte == 'H') {
        return cursorPosition(terminal, *values, start);
    }
    if (values && intermediates == i && final_byte == 'm') {
        return rendition(terminal, *values, start);
    }
    return failAt(start, "unknown control sequence CSI " + std::string(sequence));
}

// Packs the colours as a screen cell holds them: foreground in the low four bits, background from
// bit 4, blink on top. Foreground 0 on background 7 gives 0x70. One unknown colour makes the whole
// attribute unknown.
int currentAttribute(const AnsiEmulator& terminal) {
    if (terminal.foreground == AnsiEmulator::UNKNOWN ||
        terminal.background == AnsiEmulator::UNKNOWN) {
        return AnsiEmulator::UNKNOWN;
    }
    return terminal.foreground | (terminal.background << 4) | (terminal.blink ? BLINK_BIT : 0);
}

// The cursor keeps its row and column, so several line feeds in a row each scroll by one.
Failure lineFeed(AnsiEmulator& terminal, std::size_t at) {
    if (!terminal.region_set || terminal.row != SCROLL_ROWS) {
        return failAt(at, "line feed other than at the bottom of the scroll region 1;24");
    }
    terminal.at_row_end = false;
    const auto row_start = [&](int row) {
        return terminal.cells.begin() + static_cast<std::ptrdiff_t>(Screen::index(row, 1));
    };
    // Rows 2 to 24 move to rows 1 to 23. The ranges overlap, which std::copy allows because the
    // destination starts before the source. Row 25 is outside the region and stays.
    std::copy(row_start(2), row_start(SCROLL_ROWS + 1), row_start(1));
    // Whatever a terminal fills the new row with, the renderer may not count on it.
    std::fill(row_start(SCROLL_ROWS), row_start(SCROLL_ROWS + 1), AnsiEmulator::Shown{});
    return std::nullopt;
}

Failure text(AnsiEmulator& terminal, std::string_view bytes, std::size_t start, std::size_t& next) {
    const std::optional<DecodedCodePoint> decoded = decodeUtf8At(bytes, start);
    if (!decoded) {
        return failAt(start, "text that is not valid UTF-8");
    }
    // In UTF-8 these controls take two bytes, such as C2 85 for U+0085, so the test on single
    // bytes in applyBytes does not see them.
    if (decoded->code_point >= 0x80 && decoded->code_point < 0xA0) {
        return failAt(start, "C1 control character");
    }
    if (terminal.row == AnsiEmulator::UNKNOWN) {
        return failAt(start, "text before the cursor was placed");
    }
    if (terminal.at_row_end) {
        return failAt(start, "text past column 80, where autowrap would matter");
    }
    terminal.cells[Screen::index(terminal.row, terminal.column)] =
        AnsiEmulator::Shown{decoded->code_point, currentAttribute(terminal)};
    // Drawing in column 80 succeeds and leaves the cursor there; the flag makes only the next
    // glyph fail, unless a move or line feed clears it first.
    if (terminal.column < SCREEN_COLUMNS) {
        ++terminal.column;
    } else {
        terminal.at_row_end = true;
    }
    next = start + decoded->length;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> applyBytes(AnsiEmulator& terminal, std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char byte = bytes[i];
        Failure failure;
        // ESC and the line feed are also below 0x20, so they are tested before the general control
        // bytes. The cast there matters where char is signed: the bytes of a multi-byte character
        // would otherwise be negative and count as controls.
        if (byte == ESC) {
            // The start is passed by value and the next position by reference, so one variable can
            // serve as both.
            failure = controlSequence(terminal, bytes, i, i);
        } else if (byte == LINE_FEED) {
            failure = lineFeed(terminal, i);
            ++i;
        } else if (static_cast<std::uint8_t>(byte) < 0x20 || byte == DEL) {
            failure = failAt(i, "control byte " + std::to_string(int{byte}));
        } else {
            failure = text(terminal, bytes, i, i);
        }
        if (failure) {
            return failure;
        }
    }
    // Looked at only after the last byte, so a write may set the region as long as it resets it
    // before its end.
    if (terminal.region_set) {
        return "the write leaves rows 1 to 24 as the scroll region";
    }
    return std::nullopt;
}

std::optional<std::string> firstDifference(const AnsiEmulator& terminal, const Screen& screen) {
    const std::array<char32_t, 256>& glyphs = glyphCodePoints();
    // Cells come first, row by row, so a wrong cell hides any difference in the cursor. On a
    // 24-row terminal row 25 is not compared.
    for (int row = 1; row <= terminal.rows; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const AnsiEmulator::Shown& shown = terminal.cells[Screen::index(row, column)];
            const Cell& cell = screen.at(row, column);
            if (shown.code_point != glyphs[cell.code] || shown.attribute != cell.attribute) {
                return "row " + std::to_string(row) + " column " + std::to_string(column) +
                       " shows " + describe(shown.code_point) + " in attribute " +
                       std::to_string(shown.attribute) + ", the screen has code " +
                       std::to_string(cell.code) + " in attribute " +
                       std::to_string(cell.attribute);
            }
        }
    }
    // UNKNOWN is neither 0 nor 1, so a visibility that was never set differs from either state of
    // the screen.
    if (terminal.cursor_visible != (screen.cursor_visible ? 1 : 0)) {
        return "cursor visibility " + std::to_string(terminal.cursor_visible) + ", the screen's " +
               std::to_string(int{screen.cursor_visible});
    }
    const bool underline = screen.cursor_first_line == 4 && screen.cursor_last_line == 5;
    const int style = underline ? AnsiEmulator::UNDERLINE_STYLE : AnsiEmulator::DEFAULT_STYLE;
    if (terminal.cursor_style != style) {
        return "cursor style " + std::to_string(terminal.cursor_style) + ", wanted " +
               std::to_string(style);
    }
    // The wanted row is limited to the terminal's rows: with 24 of them, a screen cursor at 25;7
    // is wanted at 24;7.
    if (screen.cursor_visible) {
        // A pending scroll waits with the cursor on the character in row 24, column 80.
        const int row = std::min(screen.scroll_pending ? SCROLL_ROWS : screen.row, terminal.rows);
        const int column = screen.scroll_pending ? SCREEN_COLUMNS : screen.column;
        if (terminal.row != row || terminal.column != column) {
            return "cursor at " + std::to_string(terminal.row) + ";" +
                   std::to_string(terminal.column) + ", wanted " + std::to_string(row) + ";" +
                   std::to_string(column);
        }
    }
    return std::nullopt;
}

}  // namespace copyspeed::test_support
