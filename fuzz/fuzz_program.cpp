// Input: a separator byte, then the typed bytes; the program gets them in bursts split at each
// separator (which is not typed), and then the end of input.
//
// Each screen the program waits on is checked as it comes and not kept: a run costs its screens,
// not copies of them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/key_decoder.hpp"
#include "backend/screen_text.hpp"
#include "console/screen.hpp"
#include "flow/driver.hpp"
#include "fuzz/fuzz_check.hpp"
#include "tests/support/utf8.hpp"

namespace copyspeed::fuzz {
namespace {

// Types fuzzed bytes into a scripted terminal, runs the whole program against it and checks the
// screens it leaves. The entry function queues the bursts before runProgram starts, so the checks
// see finished results: first that the terminal was handed back and the number of frames is
// bounded, then the cursor of each frame, then the final screen. Only that final screen is also
// compared, row by row, with its text form.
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
    const std::optional<std::u32string> code_points = test_support::decodeUtf8(line);
    if (!code_points) {
        return -1;
    }
    const bool control = std::any_of(code_points->begin(), code_points->end(), [](char32_t c) {
        return c < 0x20 || (c >= 0x7F && c < 0xA0);
    });
    return control ? -1 : static_cast<int>(code_points->size());
}

// Bursts of typing in, decoded as terminal input is, each delivered at one wait; then the end.
class BurstTerminal final : public Terminal {
  public:
    void type(std::string_view bytes) {
        std::vector<InputEvent> events;
        clock_ += BURST_GAP_MS;
        for (const char byte : bytes) {
            decoder_.feed(static_cast<std::uint8_t>(byte), clock_, events);
        }
        decoder_.expire(clock_ + LONE_ESC_TIMEOUT_MS, events);
        bursts_.push_back(std::move(events));
    }

    Input waitForInput(const Screen& screen) override {
        checkCursor(screen);
        ++waits_;
        Input input;
        if (bursts_.empty()) {
            input.ended = true;
            return input;
        }
        input.events = std::move(bursts_.front());
        bursts_.pop_front();
        return input;
    }
    Input pollInput(const Screen& /*screen*/) override { return {}; }
    int finish(const Screen& screen) override {
        final_screen_ = screen;
        finished_ = true;
        return 0;
    }

    [[nodiscard]] std::size_t waits() const { return waits_; }
    [[nodiscard]] const Screen& finalScreen() const { return final_screen_; }
    [[nodiscard]] bool finished() const { return finished_; }

  private:
    static constexpr Millis BURST_GAP_MS = 1000;
    KeyDecoder decoder_;
    Millis clock_ = 0;
    std::deque<std::vector<InputEvent>> bursts_;
    std::size_t waits_ = 0;
    Screen final_screen_{};
    bool finished_ = false;
};

void checkScreenText(const Screen& screen) {
    const std::string text = screenAsText(screen);
    require(!text.empty() && text.back() == '\n', "the text ends with a line feed");
    std::size_t start = 0;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        const std::size_t end = text.find('\n', start);
        require(end != std::string::npos, "25 lines");
        const std::string_view line = std::string_view(text).substr(start, end - start);
        // Stays 0 for a blank row, whose line must then be empty. With the last non-blank cell in
        // column 3, the line must hold exactly 3 code points, blanks before it included.
        int shown = 0;
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            if (!showsBlank(screen.at(row, column).code)) {
                shown = column;
            }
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
    BurstTerminal terminal;
    std::size_t bursts = 0;
    if (size > 0) {
        const auto separator = static_cast<char>(data[0]);
        const std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = typed.find(separator, start);
            terminal.type(typed.substr(start, end == std::string_view::npos ? end : end - start));
            ++bursts;
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
    }
    runProgram(terminal);
    require(terminal.finished(), "the terminal is handed back");
    require(terminal.waits() <= bursts + 1, "no wait for input after input ended");
    checkCursor(terminal.finalScreen());
    checkScreenText(terminal.finalScreen());
    return 0;
}
