// Input: a separator byte, then the typed bytes; the program gets them in bursts split at each
// separator (which is not typed), and then the end of input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/renderer.hpp"
#include "console/screen.hpp"
#include "flow/driver.hpp"
#include "fuzz/fuzz_check.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace copyspeed::fuzz {
namespace {

void checkCursor(const Screen& screen) {
    require(screen.row >= 1 && screen.row <= SCREEN_ROWS && screen.column >= 1 &&
                screen.column <= SCREEN_COLUMNS,
            "the cursor stays on the screen");
}

bool showsBlank(std::uint8_t code) {
    return code == 0x20 || code == 0x00 || code == 0xFF;
}

// The code points of one line of valid UTF-8, or -1 when it is not valid or holds a control
// character.
int countPrintable(std::string_view line) {
    int count = 0;
    for (std::size_t i = 0; i < line.size(); ++count) {
        const auto lead = static_cast<std::uint8_t>(line[i]);
        std::size_t length = 1;
        char32_t code_point = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code_point = lead & 0x07U;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code_point = lead & 0x0FU;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code_point = lead & 0x1FU;
        } else if (lead >= 0x80) {
            return -1;
        }
        if (i + length > line.size())
            return -1;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<std::uint8_t>(line[i + k]);
            if ((byte & 0xC0U) != 0x80)
                return -1;
            code_point = (code_point << 6U) | (byte & 0x3FU);
        }
        const bool overlong =
            (length == 3 && code_point < 0x800) || (length == 4 && code_point < 0x10000);
        const bool control = code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
        if (overlong || control || (code_point >= 0xD800 && code_point <= 0xDFFF) ||
            code_point > 0x10FFFF)
            return -1;
        i += length;
    }
    return count;
}

void checkScreenText(const Screen& screen) {
    const std::string text = screenAsText(screen);
    require(!text.empty() && text.back() == '\n', "the text ends with a line feed");
    std::size_t start = 0;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        const std::size_t end = text.find('\n', start);
        require(end != std::string::npos, "25 lines");
        const std::string_view line = std::string_view(text).substr(start, end - start);
        int shown = 0;
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            if (!showsBlank(screen.at(row, column).code))
                shown = column;
        }
        require(countPrintable(line) == shown,
                "each line is its row up to the last non-blank cell, one printable character "
                "per cell");
        start = end + 1;
    }
    require(start == text.size(), "no more than 25 lines");
}

}  // namespace
}  // namespace copyspeed::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace copyspeed;
    using namespace copyspeed::fuzz;
    testing::ScriptedTerminal terminal;
    std::size_t bursts = 0;
    if (size > 0) {
        const auto separator = static_cast<char>(data[0]);
        const std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = typed.find(separator, start);
            terminal.type(typed.substr(start, end == std::string_view::npos ? end : end - start));
            ++bursts;
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
    }
    runProgram(terminal);
    require(terminal.finished(), "the terminal is handed back");
    require(terminal.frames().size() <= bursts + 1, "no wait for input after input ended");
    for (const Screen& frame : terminal.frames())
        checkCursor(frame);
    checkCursor(terminal.finalScreen());
    checkScreenText(terminal.finalScreen());
    return 0;
}
