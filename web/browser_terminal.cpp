// The terminal in a web page: an xterm.js terminal that the page's script (web/page/) sets up as
// Module.copyspeedPage. The program awaits the next input as a promise (ASYNCIFY); the page
// hands over the bytes that xterm.js gives for the keys typed, and writes what the renderer sends.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/escape_sequences.hpp"
#include "backend/key_decoder.hpp"
#include "backend/renderer.hpp"
#include "backend/standard_terminal.hpp"

namespace copyspeed {
namespace {

// The JavaScript is no C++ for clang-format.
// clang-format off
// Writes `length` bytes of UTF-8 and escape sequences to the terminal.
EM_JS(void, pageWrite, (const char* data, int length), {
    Module.copyspeedPage.write(HEAPU8.slice(data, data + length));
});

// Resolves once input waits, or after `timeout_ms` when that is not negative.
EM_ASYNC_JS(void, pageAwaitInput, (int timeout_ms), {
    await Module.copyspeedPage.awaitInput(timeout_ms);
});

// Moves up to `capacity` waiting input bytes into `buffer`; returns how many.
EM_JS(int, pageTakeInput, (std::uint8_t * buffer, int capacity), {
    const bytes = Module.copyspeedPage.takeInput(capacity);
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});

// The program has ended: the page says so under the terminal.
EM_JS(void, pageEnded, (), { Module.copyspeedPage.ended(); });
// clang-format on

Millis pageMillis() {
    return static_cast<Millis>(emscripten_get_now());
}

constexpr int INPUT_BLOCK_SIZE = 4096;

class BrowserTerminal final : public Terminal {
  public:
    BrowserTerminal() {
        // Autowrap off, so that a glyph in column 80 leaves the cursor there; then a blank
        // terminal that the first frame draws whole.
        pending_ += escape::AUTOWRAP_OFF;
        pending_ += escape::DEFAULT_RENDITION;
        pending_ += escape::CLEAR_TERMINAL;
    }

    // Whatever is typed in a burst goes back together, shown in one frame after it.
    Input waitForInput(const Screen& screen) override {
        Input input;
        takeWaiting(input);
        while (input.events.empty() && !finished_) {
            show(screen);
            pageAwaitInput(awaitTimeout());
            takeWaiting(input);
            decoder_.expire(pageMillis(), input.events);
        }
        input.ended = finished_;
        return input;
    }

    // The page hands keys over only while the program awaits one, so none has come since.
    Input pollInput(const Screen& /*screen*/) override {
        Input input;
        input.ended = finished_;
        return input;
    }

    int finish(const Screen& screen) override {
        if (!finished_) {
            // The screen stays as it is, without the cursor: nothing typed reaches the program now.
            show(lastScreen(screen, false));
            finished_ = true;
            pageEnded();
        }
        return 0;
    }

  private:
    void show(const Screen& screen) {
        renderFrame(screen, frame_, pending_);
        if (!pending_.empty()) {
            pageWrite(pending_.data(), static_cast<int>(pending_.size()));
            pending_.clear();
        }
    }

    // Every byte that waits, decoded as arriving now.
    void takeWaiting(Input& input) {
        for (;;) {
            const int count = pageTakeInput(block_.data(), INPUT_BLOCK_SIZE);
            if (count <= 0) {
                return;
            }
            const Millis now = pageMillis();
            for (int index = 0; index < count; ++index) {
                decoder_.feed(block_[static_cast<std::size_t>(index)], now, input.events);
            }
        }
    }

    // No limit, unless a lone Esc waits for the rest of its sequence.
    [[nodiscard]] int awaitTimeout() const {
        const std::optional<Millis> deadline = decoder_.deadline();
        if (!deadline) {
            return -1;
        }
        return static_cast<int>(std::max<Millis>(*deadline - pageMillis(), 0));
    }

    TerminalFrame frame_;
    std::string pending_;
    std::array<std::uint8_t, INPUT_BLOCK_SIZE> block_{};
    KeyDecoder decoder_;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Terminal> openStandardTerminal() {
    return std::make_unique<BrowserTerminal>();
}

}  // namespace copyspeed
