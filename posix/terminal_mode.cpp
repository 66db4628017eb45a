#include "posix/terminal_mode.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "backend/renderer.hpp"
#include "backend/terminal_view.hpp"
#include "posix/job_control.hpp"
#include "posix/posix_io.hpp"
#include "posix/signals.hpp"
#include "posix/terminal_output.hpp"
#include "posix/tty_settings.hpp"

namespace copyspeed {
namespace {

// Standard input and output are both terminals: the screen is drawn, keys are read raw.
class TerminalMode final : public Terminal {
  public:
    explicit TerminalMode(const termios& original)
        : signals_(std::in_place, pipe_.writeFd(), SignalWatch{.terminal = true}),
          modes_(original, output_.pending()) {
        applySize();
    }
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;
    ~TerminalMode() override { handBack(); }

    Input waitForInput(const Screen& screen) override {
        Input input;
        if (!begin(screen, input)) {
            return input;
        }
        // Keys already read go back unshown: a burst or a paste costs one frame.
        if (keyboard_.holdsBytes()) {
            readWaiting(input);
            decode(input);
        }
        if (worthReturning(input)) {
            return input;
        }
        if (!show(screen)) {
            input.ended = true;
            return input;
        }
        for (;;) {
            // One wait for a key, a signal or the lone Esc's timer.
            std::array<pollfd, 2> fds{{{STDIN_FILENO, POLLIN, 0}, {pipe_.readFd(), POLLIN, 0}}};
            const int ready = poll(fds.data(), fds.size(), pollTimeout());
            if (ready < 0 && errno != EINTR) {
                keyboard_.endInput(input);
                return input;
            }
            if (ready > 0 && fds[1].revents != 0) {
                pipe_.drain();
            }
            KeyboardInput::takeSignals(input);
            const bool readable = ready > 0 && fds[0].revents != 0;
            if (ready >= 0) {
                nothing_waiting_ = !readable;
            }
            if (readable) {
                readBlock(input);
            }
            decode(input);
            if (worthReturning(input)) {
                return input;
            }
            const bool redraw = actOnJobControl(screen) || signal_flags.resize != 0;
            if (redraw && !show(screen)) {
                input.ended = true;
                return input;
            }
        }
    }

    // Reads what waits, so that a Ctrl+C is seen at once, but decodes nothing: keys are decoded
    // only when the program waits for one.
    Input pollInput(const Screen& screen) override {
        Input input;
        if (begin(screen, input)) {
            readWaiting(input);
        }
        return input;
    }

    int finish(const Screen& screen) override {
        if (finished_) {
            return 0;
        }
        showLast(screen);
        if (!view_.fits() && !gone() && !jobs_.handedBack()) {
            output_.pending().clear();
            view_.appendCroppedScreen(screen, output_.pending());
            output_.flush();
        }
        handBack();
        if (const int signal_number = signal_flags.fatal; signal_number != 0) {
            SignalHandlers::endBy(signal_number);
        }
        return 0;
    }

  private:
    // Job control first, then the signals; false, with `input` ended, once the terminal has
    // gone.
    bool begin(const Screen& screen, Input& input) {
        actOnJobControl(screen);
        if (finished_ || gone()) {
            input.ended = true;
            return false;
        }
        KeyboardInput::takeSignals(input);
        return true;
    }

    [[nodiscard]] static bool worthReturning(const Input& input) {
        return !input.events.empty() || input.ended || input.terminate;
    }

    // Every block that waits, without blocking, up to the limit of what is held. A look that
    // found nothing is not taken again before the next wait looks: the keys held are worked
    // through first, and what comes meanwhile, a Ctrl+C too, is read at that wait. So the items
    // printed between two waits cost no look each, and a paste costs a look per read.
    void readWaiting(Input& input) {
        while (!nothing_waiting_ && !keyboard_.full()) {
            pollfd readable{STDIN_FILENO, POLLIN, 0};
            const int ready = poll(&readable, 1, 0);
            if (ready < 0 && errno == EINTR) {
                return;
            }
            nothing_waiting_ = ready == 0;
            if (ready <= 0 || readBlock(input) == KeyboardInput::Read::ended) {
                return;
            }
        }
    }

    // A Ctrl+C in the new bytes is the break request at once: whatever waits before it is
    // dropped when the request is acted on, so it is dropped here already. A read that took less
    // than a block took all there was: the next look waits.
    KeyboardInput::Read readBlock(Input& input) {
        const KeyboardInput::Read read = keyboard_.readBlock(monotonicMillis(), input);
        if (read == KeyboardInput::Read::bytes) {
            const std::vector<std::uint8_t>& bytes = keyboard_.lastBlock();
            nothing_waiting_ = bytes.size() < READ_BLOCK_SIZE;
            if (std::find(bytes.begin(), bytes.end(), CTRL_C) != bytes.end()) {
                keyboard_.dropHeld();
                input.events.push_back(InputEvent{InputEvent::Kind::break_request, Key{}});
            }
        }
        return read;
    }

    // Held bytes into keys; once none is held, a lone Esc whose time is up is the Esc key.
    void decode(Input& input) {
        keyboard_.decodeHeld(input);
        if (!keyboard_.holdsBytes() && keyboard_.deadline()) {
            keyboard_.expire(monotonicMillis(), input);
        }
    }

    // True when the terminal was taken again after a stop or a continue, so that the whole
    // screen is to be drawn.
    bool actOnJobControl(const Screen& screen) {
        if (finished_ || !jobs_.act([&] { showLast(screen); })) {
            return false;
        }
        applySize();
        nothing_waiting_ = false;
        return true;
    }

    // The screen as the terminal is left: the cursor visible, at the start of the row under
    // what the screen shows, so that the shell's prompt starts on a clean line.
    void showLast(const Screen& screen) {
        const Screen last = lastScreen(screen, true);
        if (show(last) && view_.fits()) {
            view_.appendWayOut(last, output_.pending());
            output_.flush();
        }
    }

    // The input has ended or the output has gone away.
    [[nodiscard]] bool gone() const { return keyboard_.ended() || output_.gone(); }

    // Infinite unless a lone Esc waits for the rest of its sequence.
    [[nodiscard]] int pollTimeout() const {
        const std::optional<Millis> deadline = keyboard_.deadline();
        if (!deadline) {
            return -1;
        }
        const Millis left = *deadline - monotonicMillis();
        return left <= 0 ? 0 : static_cast<int>(left);
    }

    // The size read afresh; the next frame draws the whole screen.
    void applySize() { view_.resize(readTerminalSize(STDOUT_FILENO)); }

    // Sends what has changed; false when the terminal has gone away or is the shell's.
    bool show(const Screen& screen) {
        if (finished_ || gone() || jobs_.handedBack()) {
            return false;
        }
        if (signal_flags.resize != 0) {
            signal_flags.resize = 0;
            applySize();
        }
        view_.appendFrame(screen, output_.pending());
        if (output_.flush() == Written::stopped) {
            // A write from the background: what the terminal shows is unknown, so the whole
            // screen is drawn once the terminal is ours again.
            applySize();
            jobs_.stop([&] { showLast(screen); });
            applySize();
            return show(screen);
        }
        return !output_.gone();
    }

    // The undo of every change, in the reverse order of making them.
    void handBack() {
        finished_ = true;
        const TerminalOutputAllowed allowed;
        modes_.handBack();
        signals_.reset();
    }

    SelfPipe pipe_;
    std::optional<SignalHandlers> signals_;
    TerminalOutput output_{STDOUT_FILENO};
    TtySettings modes_;
    JobControl jobs_{modes_, output_.pending(), pipe_};
    KeyboardInput keyboard_{STDIN_FILENO};
    TerminalView view_;
    bool nothing_waiting_ = false;  // the last look at the input found nothing to read
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Terminal> openTerminalMode(const termios& original) {
    return std::make_unique<TerminalMode>(original);
}

}  // namespace copyspeed
