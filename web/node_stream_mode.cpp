// The stream mode under node: the keys are the bytes of standard input, the screen goes to
// standard output as 25 lines of text when the program ends. Node's own descriptors are read and
// written directly: emscripten's would report both as terminals and turn bytes that are no
// UTF-8 into U+FFFD.
#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "terminal/key_decoder.hpp"
#include "terminal/screen_text.hpp"
#include "terminal/standard_terminal.hpp"

namespace copyspeed {
namespace {

// The JavaScript is no C++ for clang-format.
// clang-format off
// One read of standard input into `buffer`: the bytes read, 0 at the end of the input, -1 on an
// error. A descriptor that someone made non-blocking is waited for.
EM_JS(int, nodeReadInput, (std::uint8_t * buffer, int capacity), {
    const fs = require('fs');
    for (;;) {
        try {
            return fs.readSync(0, HEAPU8, buffer, capacity, null);
        } catch (error) {
            if (error.code === 'EAGAIN') {
                Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 5);
            } else if (error.code === 'EOF') {
                return 0;
            } else {
                return -1;
            }
        }
    }
});

// Writes all of `data` to standard output, through partial writes and a non-blocking
// descriptor; false when the reader has gone away.
EM_JS(bool, nodeWriteOutput, (const char* data, int length), {
    const fs = require('fs');
    let offset = 0;
    while (offset < length) {
        try {
            offset += fs.writeSync(1, HEAPU8, data + offset, length - offset);
        } catch (error) {
            if (error.code !== 'EAGAIN') {
                return false;
            }
            Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 5);
        }
    }
    return true;
});
// clang-format on

constexpr int READ_BLOCK_SIZE = 4096;

class NodeStreamMode final : public Terminal {
  public:
    Input waitForInput(const Screen& /*screen*/) override {
        Input input;
        while (input.events.empty() && !nothingLeft()) {
            if (decoded_.empty()) {
                readBlock();
            } else {
                deliver(input);
            }
        }
        input.ended = nothingLeft();
        return input;
    }

    // A key is taken from the input only when the program waits for one.
    Input pollInput(const Screen& /*screen*/) override {
        Input input;
        input.ended = nothingLeft();
        return input;
    }

    int finish(const Screen& screen) override {
        if (!finished_) {
            finished_ = true;
            // A reader that has gone away loses the text; the program ends all the same.
            const std::string text = screenAsText(screen);
            nodeWriteOutput(text.data(), static_cast<int>(text.size()));
        }
        return 0;
    }

  private:
    // Keys up to the first break request, or the break request once every key before it has
    // gone: the keys that a Ctrl+C byte completes are taken before it.
    void deliver(Input& input) {
        while (!decoded_.empty()) {
            const bool is_break = decoded_.front().kind == InputEvent::Kind::break_request;
            if (is_break && !input.events.empty()) {
                return;
            }
            input.events.push_back(decoded_.front());
            decoded_.pop_front();
            if (is_break) {
                return;
            }
        }
    }

    // The next byte, not a timer, tells a lone Esc from an escape sequence, so the bytes all
    // count as arriving at once.
    void readBlock() {
        const int count = nodeReadInput(block_.data(), READ_BLOCK_SIZE);
        std::vector<InputEvent> events;
        if (count > 0) {
            for (int index = 0; index < count; ++index) {
                decoder_.feed(block_[static_cast<std::size_t>(index)], 0, events);
            }
        } else {
            decoder_.finish(events);
            input_ended_ = true;
        }
        decoded_.insert(decoded_.end(), events.begin(), events.end());
    }

    [[nodiscard]] bool nothingLeft() const { return input_ended_ && decoded_.empty(); }

    std::array<std::uint8_t, READ_BLOCK_SIZE> block_{};
    KeyDecoder decoder_;
    std::deque<InputEvent> decoded_;  // decoded, not yet delivered
    bool input_ended_ = false;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Terminal> openStandardTerminal() {
    return std::make_unique<NodeStreamMode>();
}

}  // namespace copyspeed
