// Input: operations on a screen, each an operation byte whose low 3 bits choose it and whose other
// 5 bits are its argument, then the bytes it takes:
//   0 write 1 + argument bytes, any codes      4 set colours: foreground, background (2 bytes);
//   1 end 1 + argument lines                     argument bits 0 and 1 give each
//   2 locate: row, column, scan lines (3 bytes) 5 render
//     (first bits 0-2, last bits 3-5, bit 6     6 resize to the other of 25 and 24 rows
//     keeps them); argument bit 0 shows it      7 write one byte at row 24, column 80, which
//   3 clear the screen                            leaves a scroll pending
// A last render follows the operations.
//
// Every render's bytes go to a small terminal that knows only what those bytes told it: a cell
// never drawn, a cursor never placed, a rendition never set count as unknown and match nothing,
// and a resize forgets everything. After each render it must show the screen's visible rows, its
// cursor and cursor shape; a second render straight after must send nothing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/code_page.hpp"
#include "terminal/renderer.hpp"
#include "console/screen.hpp"
#include "fuzz/fuzz_check.hpp"

namespace copyspeed::fuzz {
namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t LINE_FEED = 0x0A;
constexpr std::uint8_t DEL = 0x7F;
constexpr int UNKNOWN = -1;
constexpr char32_t NEVER_DRAWN = 0xFFFFFFFF;
constexpr int UNDERLINE_STYLE = 4;
constexpr int DEFAULT_STYLE = 0;
// Larger parameters are clamped: the renderer sends none near this.
constexpr int PARAMETER_MAX = 10000;

struct Decoded {
    char32_t code_point = 0;
    std::size_t length = 0;
};

// The code point that starts at `at`, if it is the shortest form of a Unicode scalar value.
std::optional<Decoded> decodeUtf8(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    std::size_t length = 1;
    char32_t code_point = lead;
    char32_t shortest_from = 0;
    if (lead < 0x80) {
        return Decoded{code_point, length};
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code_point = lead & 0x1FU;
        shortest_from = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code_point = lead & 0x0FU;
        shortest_from = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code_point = lead & 0x07U;
        shortest_from = 0x10000;
    } else {
        return std::nullopt;
    }
    if (bytes.size() - at < length) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(bytes[at + k]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code_point = (code_point << 6U) | (next & 0x3FU);
    }
    if (code_point < shortest_from || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point <= 0xDFFF)) {
        return std::nullopt;
    }
    return Decoded{code_point, length};
}

// How each cell code shows, as one code point; a glyph that is not one never matches a cell.
const std::array<char32_t, 256>& glyphCodePoints() {
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> points{};
        for (std::size_t code = 0; code < points.size(); ++code) {
            const std::string_view glyph = glyphUtf8(static_cast<std::uint8_t>(code));
            const std::optional<Decoded> decoded =
                glyph.empty() ? std::nullopt : decodeUtf8(glyph, 0);
            points[code] =
                decoded && decoded->length == glyph.size() ? decoded->code_point : NEVER_DRAWN;
        }
        return points;
    }();
    return table;
}

// Decimal parameters separated by ';', an empty one counting as 0.
std::vector<int> parameters(std::string_view text) {
    std::vector<int> values(1, 0);
    for (const char c : text) {
        if (c == ';') {
            values.push_back(0);
            continue;
        }
        require(c >= '0' && c <= '9', "control sequence parameters are decimal numbers");
        values.back() = std::min(values.back() * 10 + (c - '0'), PARAMETER_MAX);
    }
    return values;
}

// A terminal with autowrap off that takes CUP, SGR, DECSTBM 1;24 and its reset, DECTCEM, DECSCUSR
// 0 and 4, line feeds and UTF-8 text, and nothing else.
class Emulator {
  public:
    explicit Emulator(int rows) : rows_(rows) {}

    void apply(std::string_view bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const auto byte = static_cast<std::uint8_t>(bytes[i]);
            if (byte == ESC) {
                i = controlSequence(bytes, i);
            } else if (byte == LINE_FEED) {
                lineFeed();
                ++i;
            } else {
                require(byte >= 0x20 && byte != DEL, "no control byte but ESC and line feed");
                i = text(bytes, i);
            }
        }
        require(!region_set_, "a frame leaves the whole terminal as the scroll region");
    }

    void checkShows(const Screen& screen) const {
        const std::array<char32_t, 256>& glyphs = glyphCodePoints();
        for (int row = 1; row <= rows_; ++row) {
            for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
                const Shown& shown = cells_[Screen::index(row, column)];
                const Cell& cell = screen.at(row, column);
                require(shown.code_point == glyphs[cell.code] && shown.attribute == cell.attribute,
                        "the terminal shows the screen's cells");
            }
        }
        require(cursor_visible_ == (screen.cursor_visible ? 1 : 0),
                "the terminal cursor shows when the screen's does");
        const bool underline = screen.cursor_first_line == 4 && screen.cursor_last_line == 5;
        require(cursor_style_ == (underline ? UNDERLINE_STYLE : DEFAULT_STYLE),
                "the cursor is an underline for scan lines 4 to 5, else the default shape");
        if (screen.cursor_visible) {
            // A pending scroll waits with the cursor after the character in row 24, column 80.
            const int row = std::min(screen.scroll_pending ? SCROLL_ROWS : screen.row, rows_);
            const int column = screen.scroll_pending ? SCREEN_COLUMNS : screen.column;
            require(row_ == row && column_ == column, "the terminal cursor is the screen's");
        }
    }

  private:
    struct Shown {
        char32_t code_point = NEVER_DRAWN;
        int attribute = UNKNOWN;
    };

    std::size_t controlSequence(std::string_view bytes, std::size_t start) {
        std::size_t i = start + 1;
        require(i < bytes.size() && bytes[i] == '[', "every ESC starts a control sequence");
        const std::size_t body = ++i;
        while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) {
            ++i;
        }
        while (i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F) {
            ++i;
        }
        require(i < bytes.size() && bytes[i] >= 0x40 && bytes[i] <= 0x7E,
                "every control sequence ends with a final byte");
        const std::string_view sequence = bytes.substr(body, i + 1 - body);
        const std::string_view parameter_text = sequence.substr(0, sequence.size() - 1);
        if (sequence == "1;24r" || sequence == "r") {
            region_set_ = sequence != "r";
            // DECSTBM homes the cursor.
            row_ = 1;
            column_ = 1;
            wrap_pending_ = false;
        } else if (sequence == "?25h" || sequence == "?25l") {
            cursor_visible_ = sequence.back() == 'h' ? 1 : 0;
        } else if (sequence == "4 q" || sequence == "0 q") {
            cursor_style_ = sequence.front() == '4' ? UNDERLINE_STYLE : DEFAULT_STYLE;
        } else if (sequence.back() == 'H') {
            cursorPosition(parameters(parameter_text));
        } else if (sequence.back() == 'm') {
            rendition(parameters(parameter_text));
        } else {
            require(false, "only the control sequences the terminal is known to take");
        }
        return i + 1;
    }

    void cursorPosition(const std::vector<int>& values) {
        require(values.size() <= 2, "CUP takes a row and a column");
        const int row = std::max(values[0], 1);
        const int column = values.size() > 1 ? std::max(values[1], 1) : 1;
        require(row <= rows_ && column <= SCREEN_COLUMNS, "cursor moves stay on the terminal");
        row_ = row;
        column_ = column;
        wrap_pending_ = false;
    }

    void rendition(const std::vector<int>& values) {
        // The terminal's colours count red, green, blue; text-mode colours blue, green, red.
        constexpr std::array<int, 8> TEXT_MODE_COLOUR = {0, 4, 2, 6, 1, 5, 3, 7};
        for (const int value : values) {
            if (value == 0) {
                foreground_ = UNKNOWN;
                background_ = UNKNOWN;
                blink_ = false;
            } else if (value == 5) {
                blink_ = true;
            } else if (value >= 30 && value <= 37) {
                foreground_ = TEXT_MODE_COLOUR[static_cast<std::size_t>(value - 30)];
            } else if (value >= 90 && value <= 97) {
                foreground_ = 8 + TEXT_MODE_COLOUR[static_cast<std::size_t>(value - 90)];
            } else if (value >= 40 && value <= 47) {
                background_ = TEXT_MODE_COLOUR[static_cast<std::size_t>(value - 40)];
            } else {
                require(false, "SGR sets only reset, blink and the 8 + 8 colours");
            }
        }
    }

    // Drawn in the terminal's default colours, a cell matches no attribute.
    [[nodiscard]] int attribute() const {
        if (foreground_ == UNKNOWN || background_ == UNKNOWN) {
            return UNKNOWN;
        }
        return foreground_ | (background_ << 4) | (blink_ ? BLINK_BIT : 0);
    }

    void lineFeed() {
        require(region_set_, "line feeds only inside a scroll region");
        require(row_ != UNKNOWN, "a line feed from a placed cursor");
        wrap_pending_ = false;
        if (row_ != SCROLL_ROWS) {
            row_ = std::min(row_ + 1, rows_);
            return;
        }
        const auto row_start = [&](int row) {
            return cells_.begin() + static_cast<std::ptrdiff_t>(Screen::index(row, 1));
        };
        std::copy(row_start(2), row_start(SCROLL_ROWS + 1), row_start(1));
        // Whatever a terminal fills the new row with, the renderer may not count on it.
        std::fill(row_start(SCROLL_ROWS), row_start(SCROLL_ROWS + 1), Shown{});
    }

    std::size_t text(std::string_view bytes, std::size_t start) {
        const std::optional<Decoded> decoded = decodeUtf8(bytes, start);
        require(decoded.has_value(), "the text is valid UTF-8");
        require(decoded->code_point < 0x80 || decoded->code_point >= 0xA0,
                "no C1 control character");
        require(row_ != UNKNOWN, "text goes where the cursor was placed");
        require(!wrap_pending_, "no text past column 80, where autowrap would matter");
        cells_[Screen::index(row_, column_)] = Shown{decoded->code_point, attribute()};
        if (column_ < SCREEN_COLUMNS) {
            ++column_;
        } else {
            wrap_pending_ = true;
        }
        return start + decoded->length;
    }

    int rows_;
    std::array<Shown, SCREEN_CELLS> cells_{};
    int row_ = UNKNOWN;
    int column_ = UNKNOWN;
    bool wrap_pending_ = false;
    bool region_set_ = false;
    int cursor_visible_ = UNKNOWN;
    int cursor_style_ = UNKNOWN;
    int foreground_ = UNKNOWN;
    int background_ = UNKNOWN;
    bool blink_ = false;
};

void renderAndCheck(const Screen& screen, TerminalFrame& frame, Emulator& terminal) {
    std::string out;
    renderFrame(screen, frame, out);
    terminal.apply(out);
    terminal.checkShows(screen);
    std::string again;
    renderFrame(screen, frame, again);
    require(again.empty(), "a second render of an unchanged screen sends nothing");
}

// The input's bytes in order; past the end, zeros.
struct Reader {
    std::span<const std::uint8_t> data;
    std::size_t next = 0;

    [[nodiscard]] bool done() const { return next == data.size(); }
    std::uint8_t byte() { return done() ? 0 : data[next++]; }
    std::string_view bytes(std::size_t count) {
        count = std::min(count, data.size() - next);
        const std::string_view taken(reinterpret_cast<const char*>(data.data() + next), count);
        next += count;
        return taken;
    }
};

}  // namespace
}  // namespace copyspeed::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace copyspeed;
    using namespace copyspeed::fuzz;
    Reader input{std::span(data, size)};
    Screen screen;
    TerminalFrame frame;
    Emulator terminal(frame.rows);
    while (!input.done()) {
        const std::uint8_t operation = input.byte();
        const int argument = operation >> 3;
        switch (operation & 0x07) {
            case 0:
                writeCharacters(screen, input.bytes(1 + static_cast<std::size_t>(argument)));
                break;
            case 1:
                for (int line = 0; line <= argument; ++line) {
                    endLine(screen);
                }
                break;
            case 2: {
                const int row = 1 + input.byte() % SCREEN_ROWS;
                const int column = 1 + input.byte() % SCREEN_COLUMNS;
                const std::uint8_t lines = input.byte();
                const bool keep_lines = (lines & 0x40) != 0;
                require(locate(screen, row, column, argument & 1, keep_lines ? -1 : lines & 0x07,
                               keep_lines ? -1 : (lines >> 3) & 0x07),
                        "locate takes a row and column on the screen");
                break;
            }
            case 3:
                clearScreen(screen);
                break;
            case 4: {
                const int foreground = input.byte() % 32;
                const int background = input.byte() % 16;
                std::optional<int> given_foreground;
                std::optional<int> given_background;
                if ((argument & 1) != 0) {
                    given_foreground = foreground;
                }
                if ((argument & 2) != 0) {
                    given_background = background;
                }
                require(setColors(screen, given_foreground, given_background, std::nullopt),
                        "setColors takes colours in range");
                break;
            }
            case 5:
                renderAndCheck(screen, frame, terminal);
                break;
            case 6:
                frame.rows = frame.rows == SCREEN_ROWS ? SCROLL_ROWS : SCREEN_ROWS;
                invalidateFrame(frame);
                terminal = Emulator(frame.rows);
                break;
            default:
                require(locate(screen, SCROLL_ROWS, SCREEN_COLUMNS, screen.cursor_visible ? 1 : 0,
                               -1, -1),
                        "locate takes row 24, column 80");
                writeCharacters(screen, input.bytes(1));
                break;
        }
    }
    renderAndCheck(screen, frame, terminal);
    return 0;
}
