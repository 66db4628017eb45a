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
// Every render's bytes go to the tests' terminal emulator, which knows only what those bytes told
// it (from a blank screen rendered once, below), and a resize starts a new one. After each render
// it must show the screen's visible rows, its cursor and cursor shape; a second render straight
// after must send nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "backend/renderer.hpp"
#include "console/screen.hpp"
#include "fuzz/fuzz_check.hpp"
#include "tests/support/ansi_emulator.hpp"

namespace copyspeed::fuzz {
namespace {

using test_support::AnsiEmulator;

void requireNoFailure(const std::optional<std::string>& failure, const char* property) {
    if (failure) {
        std::fprintf(stderr, "%s\n", failure->c_str());
    }
    require(!failure, property);
}

void renderAndCheck(const Screen& screen, TerminalFrame& frame, AnsiEmulator& terminal) {
    std::string out;
    renderFrame(screen, frame, out);
    requireNoFailure(test_support::applyBytes(terminal, out),
                     "the renderer sends only what the terminal is known to take");
    requireNoFailure(test_support::firstDifference(terminal, screen),
                     "the terminal shows the screen's visible rows, its cursor and cursor shape");
    std::string again;
    renderFrame(screen, frame, again);
    require(again.empty(), "a second render of an unchanged screen sends nothing");
}

// A blank screen as a terminal shows it after the first render, made once: every run starts
// there, so that a run costs what its operations change rather than a whole first paint (which
// a resize still makes, from nothing).
struct Start {
    Screen screen;
    TerminalFrame frame;
    AnsiEmulator terminal{SCREEN_ROWS};
};

const Start& blankStart() {
    static const Start START = [] {
        Start start;
        renderAndCheck(start.screen, start.frame, start.terminal);
        return start;
    }();
    return START;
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
    const Start& blank = blankStart();
    Screen screen = blank.screen;
    TerminalFrame frame = blank.frame;
    AnsiEmulator terminal = blank.terminal;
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
                require(setColours(screen, given_foreground, given_background, std::nullopt),
                        "setColours takes colours in range");
                break;
            }
            case 5:
                renderAndCheck(screen, frame, terminal);
                break;
            case 6:
                frame.rows = frame.rows == SCREEN_ROWS ? SCROLL_ROWS : SCREEN_ROWS;
                invalidateFrame(frame);
                terminal = AnsiEmulator(frame.rows);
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
