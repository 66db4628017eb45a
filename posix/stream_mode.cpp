#include "posix/stream_mode.hpp"

#include <poll.h>

#include <array>
#include <cerrno>
#include <deque>
#include <optional>

#include "posix/posix_io.hpp"
#include "posix/signals.hpp"
#include "terminal/screen_text.hpp"

namespace copyspeed {
namespace {

class StreamMode final : public Terminal {
  public:
    StreamMode(int input_fd, int output_fd)
        : signals_(std::in_place, pipe_.writeFd(), SignalWatch{.terminal = false}),
          keyboard_(input_fd),
          output_fd_(output_fd) {}
    StreamMode(const StreamMode&) = delete;
    StreamMode& operator=(const StreamMode&) = delete;
    ~StreamMode() override = default;

    Input waitForInput(const Screen& screen) override {
        Input input = pollInput(screen);
        while (input.events.empty() && !input.ended && !input.terminate) {
            if (!decoded_.empty()) {
                deliver(input);
            } else if (keyboard_.holdsBytes()) {
                decodeHeld();
            } else {
                // The next byte, not a timer, tells a lone Esc from an escape sequence, so the
                // bytes all count as arriving at once.
                awaitBytes();
            }
            KeyboardInput::takeSignals(input);
            input.ended = nothingLeft();
        }
        return input;
    }

    // Signals only: a key is taken from the input only when the program waits for one.
    Input pollInput(const Screen& /*screen*/) override {
        Input input;
        KeyboardInput::takeSignals(input);
        input.ended = nothingLeft();
        return input;
    }

    int finish(const Screen& screen) override {
        if (!finished_) {
            finished_ = true;
            // A reader that has gone away loses the text; the program ends all the same.
            writeAll(output_fd_, screenAsText(screen));
            signals_.reset();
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

    void decodeHeld() {
        Input decoded;
        keyboard_.decodeHeld(decoded);
        decoded_.insert(decoded_.end(), decoded.events.begin(), decoded.events.end());
    }

    // Sleeps until bytes or a signal come. Signals first: bytes waiting beside them stay unread
    // for now.
    void awaitBytes() {
        Input read;
        std::array<pollfd, 2> fds{{{keyboard_.fd(), POLLIN, 0}, {pipe_.readFd(), POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno != EINTR) {
                keyboard_.endInput(read);
            }
        } else if (fds[1].revents != 0) {
            pipe_.drain();
        } else if (fds[0].revents != 0) {
            keyboard_.readBlock(0, read);
        }
        decoded_.insert(decoded_.end(), read.events.begin(), read.events.end());
    }

    [[nodiscard]] bool nothingLeft() const {
        return keyboard_.ended() && decoded_.empty() && !keyboard_.holdsBytes();
    }

    SelfPipe pipe_;
    std::optional<SignalHandlers> signals_;
    KeyboardInput keyboard_;
    std::deque<InputEvent> decoded_;  // decoded, not yet delivered
    int output_fd_;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Terminal> openStreamMode(int input_fd, int output_fd) {
    return std::make_unique<StreamMode>(input_fd, output_fd);
}

}  // namespace copyspeed
