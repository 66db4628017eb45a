#include "posix/stream_mode.hpp"

#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <optional>
#include <vector>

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
                keyboard_.endInput(decoded_);
            }
        } else if (fds[1].revents != 0) {
            pipe_.drain();
        } else if (fds[0].revents != 0) {
            keyboard_.readBlock(0, decoded_);
        }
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
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Terminal> openStreamMode(int input_fd, int output_fd) {
    return std::make_unique<StreamMode>(input_fd, output_fd);
}

}  // namespace copyspeed
