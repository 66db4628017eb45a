#include "posix/stream_mode.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/screen_text.hpp"
#include "backend/stream_support.hpp"
#include "console/terminal.hpp"
#include "posix/posix_io.hpp"
#include "posix/signals.hpp"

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
            if (!decoded_.events.empty()) {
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

    // A failed read of the input, or a screen not written whole, is said and gives status 1: a
    // lost screen is never reported as success.
    int finish(const Screen& screen) override {
        if (!finished_) {
            finished_ = true;
            const int read_error = read_error_ != 0 ? read_error_ : keyboard_.readError();
            if (read_error != 0) {
                complain("read error", read_error);
            }
            int write_error = 0;
            // SIGPIPE is still ignored here: a reader that has gone away is EPIPE.
            if (writeAll(output_fd_, screenAsText(screen)) != Written::all) {
                write_error = errno;
                complain("write error", write_error);
            }
            signals_.reset();
            status_ = read_error != 0 || write_error != 0 ? 1 : 0;
        }
        return status_;
    }

  private:
    // Keys up to the first break request, or the break request once every key before it has
    // gone: the keys that a Ctrl+C byte completes are taken before it.
    void deliver(Input& input) {
        std::vector<InputEvent>& events = decoded_.events;
        const auto first = events.begin() + static_cast<std::ptrdiff_t>(delivered_);
        auto last = std::find_if(first, events.end(), [](const InputEvent& event) {
            return event.kind == InputEvent::Kind::break_request;
        });
        if (last == first) {
            ++last;
        }
        if (delivered_ == 0 && last == events.end()) {
            input.events.swap(events);
            return;
        }
        input.events.assign(first, last);
        delivered_ += static_cast<std::size_t>(last - first);
        if (delivered_ == events.size()) {
            events.clear();
            delivered_ = 0;
        }
    }

    void decodeHeld() { keyboard_.decodeHeld(decoded_); }

    // Sleeps until bytes or a signal come. Signals first: bytes waiting beside them stay unread
    // for now.
    void awaitBytes() {
        std::array<pollfd, 2> fds{{{keyboard_.fd(), POLLIN, 0}, {pipe_.readFd(), POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno != EINTR) {
                read_error_ = errno;
                keyboard_.endInput(decoded_);
            }
        } else if (fds[1].revents != 0) {
            pipe_.drain();
        } else if (fds[0].revents != 0) {
            keyboard_.readBlock(0, decoded_);
        }
    }

    static void complain(std::string_view what, int error) {
        writeAll(STDERR_FILENO, errorLine(what, error));
    }

    [[nodiscard]] bool nothingLeft() const {
        return keyboard_.ended() && decoded_.events.empty() && !keyboard_.holdsBytes();
    }

    SelfPipe pipe_;
    std::optional<SignalHandlers> signals_;
    KeyboardInput keyboard_;
    // Keys decoded and not yet delivered, from `delivered_` on; only the events are used, so that
    // the keyboard decodes into it and a block's keys are handed on whole when no break is among
    // them.
    Input decoded_;
    std::size_t delivered_ = 0;
    int output_fd_;
    int read_error_ = 0;  // of a poll that failed
    bool finished_ = false;
    int status_ = 0;
};

}  // namespace

std::unique_ptr<Terminal> openStreamMode(int input_fd, int output_fd) {
    return std::make_unique<StreamMode>(input_fd, output_fd);
}

}  // namespace copyspeed
