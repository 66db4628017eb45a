#include "terminal/stream_mode.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "terminal/posix_io.hpp"
#include "terminal/renderer.hpp"
#include "terminal/signals.hpp"

namespace copyspeed {
namespace {

class StreamMode final : public Terminal {
  public:
    StreamMode() : signals_(std::in_place, pipe_.writeFd(), false) {}
    StreamMode(const StreamMode&) = delete;
    StreamMode& operator=(const StreamMode&) = delete;
    ~StreamMode() override = default;

    Input waitForInput(const Screen& /*screen*/) override {
        Input input = pollInput();
        while (input.events.empty() && !input.ended && !input.terminate) {
            std::array<pollfd, 2> fds{{{STDIN_FILENO, POLLIN, 0}, {pipe_.readFd(), POLLIN, 0}}};
            if (poll(fds.data(), fds.size(), -1) < 0) {
                if (errno != EINTR) {
                    keyboard_.endInput(input);
                }
            } else if (fds[1].revents != 0) {
                // Signals first: the byte waiting beside them stays unread for now.
            } else if (fds[0].revents != 0) {
                // One byte, so that nothing past the key asked for is taken from the input. The
                // next byte, not a timer, tells a lone Esc from an escape sequence.
                std::array<std::uint8_t, 1> byte{};
                keyboard_.readOnce(byte, 0, input);
                continue;
            }
            pipe_.drain();
            KeyboardInput::takeSignals(input);
        }
        return input;
    }

    Input pollInput() override {
        Input input;
        input.ended = keyboard_.ended();
        pipe_.drain();
        KeyboardInput::takeSignals(input);
        return input;
    }

    void finish(const Screen& screen) override {
        if (!finished_) {
            finished_ = true;
            // A reader that has gone away loses the text; the program ends all the same.
            writeAll(STDOUT_FILENO, screenAsText(screen));
            signals_.reset();
        }
    }

  private:
    SelfPipe pipe_;
    std::optional<SignalHandlers> signals_;
    KeyboardInput keyboard_{STDIN_FILENO};
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Terminal> openStreamMode() {
    return std::make_unique<StreamMode>();
}

}  // namespace copyspeed
