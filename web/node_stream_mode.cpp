#include "web/node_stream_mode.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/key_decoder.hpp"
#include "backend/screen_text.hpp"
#include "backend/stream_support.hpp"

namespace copyspeed {
namespace {

constexpr std::size_t READ_BLOCK_SIZE = 4096;

// Writes all of `data` through partial writes; the errno value of a failure, 0 when all went.
int writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0 && errno != EINTR) {
            return errno;
        }
        if (written > 0) {
            data.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    return 0;
}

class NodeStreamMode final : public Terminal {
  public:
    Input waitForInput(const Screen& /*screen*/) override {
        Input input;
        while (input.events.empty() && !nothingLeft()) {
            if (decoded_.empty()) {
                readBlock();
            } else {
                takeKeysUpToBreak(decoded_, input.events);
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

    // A failed read of the input, or a screen not written whole, is said and gives status 1: a
    // lost screen is never reported as success.
    int finish(const Screen& screen) override {
        if (!finished_) {
            finished_ = true;
            if (read_error_ != 0) {
                complain("read error", read_error_);
            }
            const int write_error = writeAll(STDOUT_FILENO, screenAsText(screen));
            if (write_error != 0) {
                complain("write error", write_error);
            }
            status_ = read_error_ != 0 || write_error != 0 ? 1 : 0;
        }
        return status_;
    }

  private:
    // The next byte, not a timer, tells a lone Esc from an escape sequence, so the bytes all
    // count as arriving at once. A read that fails ends the input as its end does.
    void readBlock() {
        const ssize_t count = read(STDIN_FILENO, block_.data(), block_.size());
        if (count < 0 && errno == EINTR) {
            return;
        }
        std::vector<InputEvent> events;
        if (count > 0) {
            for (ssize_t index = 0; index < count; ++index) {
                decoder_.feed(block_[static_cast<std::size_t>(index)], 0, events);
            }
        } else {
            read_error_ = count < 0 ? errno : 0;
            decoder_.finish(events);
            input_ended_ = true;
        }
        decoded_.insert(decoded_.end(), events.begin(), events.end());
    }

    static void complain(std::string_view what, int error) {
        writeAll(STDERR_FILENO, errorLine(what, error));
    }

    [[nodiscard]] bool nothingLeft() const { return input_ended_ && decoded_.empty(); }

    std::array<std::uint8_t, READ_BLOCK_SIZE> block_{};
    KeyDecoder decoder_;
    std::deque<InputEvent> decoded_;  // decoded, not yet delivered
    int read_error_ = 0;
    bool input_ended_ = false;
    bool finished_ = false;
    int status_ = 0;
};

}  // namespace

std::unique_ptr<Terminal> openNodeStreamMode() {
    return std::make_unique<NodeStreamMode>();
}

}  // namespace copyspeed
