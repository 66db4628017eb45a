#include "posix/terminal_mode.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "encoding/code_page.hpp"
#include "posix/posix_io.hpp"
#include "posix/signals.hpp"
#include "terminal/escape_sequences.hpp"
#include "terminal/renderer.hpp"

namespace copyspeed {
namespace {

// The byte a Ctrl+C sends in raw mode.
constexpr std::uint8_t CTRL_C = 0x03;

// The terminal's line discipline in raw mode while this lives.
class RawMode {
  public:
    RawMode(int fd, const termios& original) : fd_(fd), original_(original), raw_(original) {
        // No CR-to-NL (or other) translation on input, so Enter arrives as 0x0D; no XON/XOFF,
        // so Ctrl+S and Ctrl+Q arrive as keys; 8-bit bytes kept whole; no parity marks; a line
        // break raises no SIGINT.
        raw_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP |
                                               INPCK | PARMRK | BRKINT);
        // No output processing: the frames place every character with explicit cursor moves.
        raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        // No echo; no line editing, bytes come as typed; no signals from keys, so Ctrl+C
        // arrives as byte 0x03 and Ctrl+Z as 0x1A; no Ctrl+V literal-next either.
        raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        // Eight data bits, no parity.
        raw_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
        raw_.c_cflag |= CS8;
        // read() returns at once with whatever is there; poll() does the waiting.
        raw_.c_cc[VMIN] = 0;
        raw_.c_cc[VTIME] = 0;
        apply();
    }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;
    ~RawMode() {
        // From the background too, so that a process there can still give the terminal back.
        const TerminalOutputAllowed allowed;
        // Keys typed but never read go nowhere, neither to us nor to the shell.
        tcflush(fd_, TCIFLUSH);
        while (tcsetattr(fd_, TCSAFLUSH, &original_) != 0 && errno == EINTR) {
        }
    }

    // Raw mode again, after something else had the terminal. Keys typed before are kept: they
    // are the operator's. In the background this stops the process, as SIGTTOU does by default,
    // until it is in the foreground.
    void apply() const {
        const DefaultActionWhile stop_in_background(SIGTTOU);
        while (tcsetattr(fd_, TCSADRAIN, &raw_) != 0 && errno == EINTR) {
        }
    }

  private:
    int fd_;
    termios original_;
    termios raw_;
};

// Autowrap off while this lives; at the end the cursor, its style and the colours are the
// terminal's own again. The cursor position and the screen's contents are left alone.
class DisplayModes {
  public:
    // The opening sequence goes out with the first frame, as all output does.
    DisplayModes(int fd, std::string& out) : fd_(fd) { apply(out); }
    DisplayModes(const DisplayModes&) = delete;
    DisplayModes& operator=(const DisplayModes&) = delete;
    ~DisplayModes() {
        std::string out;
        out += escape::DEFAULT_RENDITION;
        out += escape::DEFAULT_CURSOR;
        out += escape::SHOW_CURSOR;
        out += escape::AUTOWRAP_ON;
        const TerminalOutputAllowed allowed;
        writeAll(fd_, out);
    }

    // The modes again, after something else had the terminal.
    static void apply(std::string& out) { out += escape::AUTOWRAP_OFF; }

  private:
    int fd_;
};

struct TerminalSize {
    int rows = SCREEN_ROWS;
    int columns = SCREEN_COLUMNS;
};

// A terminal that does not tell its size (zero, or no answer) is taken to be large enough.
TerminalSize readTerminalSize(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return {};
    }
    return {size.ws_row, size.ws_col};
}

// The notice shown instead of the screen, broken at blanks to fit, as autowrap is off.
void appendTooSmallNotice(TerminalSize size, std::string& out) {
    const std::string text = "copyspeed needs a terminal of at least " +
                             std::to_string(SCREEN_COLUMNS) + " x " + std::to_string(SCROLL_ROWS) +
                             " (this one is " + std::to_string(size.columns) + " x " +
                             std::to_string(size.rows) + "). Please enlarge it.";
    out += escape::DEFAULT_RENDITION;  // the terminal's default colours for the notice
    out += escape::CURSOR_HOME;
    out += escape::CLEAR_TERMINAL;
    const auto width = static_cast<std::size_t>(size.columns);
    std::string_view rest = text;
    for (int row = 1; row <= size.rows && !rest.empty(); ++row) {
        std::size_t length = rest.size();
        if (length > width) {
            const std::size_t blank = rest.rfind(' ', width);
            length = blank == std::string_view::npos || blank == 0 ? width : blank;
        }
        // The start of the notice's next line.
        out += escape::CSI;
        out += std::to_string(row);
        out += ";1";
        out += escape::CURSOR_POSITION_FINAL;
        out += rest.substr(0, length);
        rest.remove_prefix(length);
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
    }
}

// The part of the screen that fits a terminal too small for it, in the terminal's colours, and
// the cursor at the start of the line below it, so that what comes next starts on a line of its
// own. Autowrap is off, so each row is cut at the terminal's width.
void appendCroppedScreen(const Screen& screen, TerminalSize size, std::string& out) {
    const int rows = std::min(SCREEN_ROWS, size.rows - 1);
    const int columns = std::min(SCREEN_COLUMNS, size.columns);
    out += escape::DEFAULT_RENDITION;
    out += escape::CURSOR_HOME;
    out += escape::CLEAR_TERMINAL;
    const auto move_to = [&out](int row) {
        out += escape::CSI;
        out += std::to_string(row);
        out += ";1";
        out += escape::CURSOR_POSITION_FINAL;
    };
    for (int row = 1; row <= rows; ++row) {
        int end = columns;
        while (end > 0 && isShownAsBlank(screen.at(row, end).code)) {
            --end;
        }
        move_to(row);
        for (int column = 1; column <= end; ++column) {
            out += glyphUtf8(screen.at(row, column).code);
        }
    }
    move_to(std::max(rows, 0) + 1);
}

// Standard input and output are both terminals: the screen is drawn, keys are read raw.
class TerminalMode final : public Terminal {
  public:
    explicit TerminalMode(const termios& original)
        : original_(original),
          signals_(std::in_place, pipe_.writeFd(), SignalWatch{.terminal = true}),
          raw_(std::in_place, STDIN_FILENO, original),
          modes_(std::in_place, STDOUT_FILENO, pending_) {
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
            if (ready > 0 && fds[0].revents != 0) {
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
        // The cursor is left visible where the console's cursor stands.
        Screen last = screen;
        last.cursor_visible = true;
        show(last);
        if (!fits_ && !gone()) {
            pending_.clear();
            appendCroppedScreen(last, size_, pending_);
            write();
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

    // Every block that waits, without blocking, up to the limit of what is held.
    void readWaiting(Input& input) {
        while (!keyboard_.full()) {
            pollfd readable{STDIN_FILENO, POLLIN, 0};
            const int ready = poll(&readable, 1, 0);
            if (ready == 0 || (ready < 0 && errno == EINTR)) {
                return;
            }
            if (ready < 0 || readBlock(input) == KeyboardInput::Read::ended) {
                return;
            }
        }
    }

    // A Ctrl+C in the new bytes is the break request at once: whatever waits before it is
    // dropped when the request is acted on, so it is dropped here already.
    KeyboardInput::Read readBlock(Input& input) {
        const KeyboardInput::Read read = keyboard_.readBlock(monotonicMillis(), input);
        if (read == KeyboardInput::Read::bytes) {
            const std::vector<std::uint8_t>& bytes = keyboard_.lastBlock();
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

    // A stop hands the terminal back as the end does, stops, and takes the terminal again once
    // continued; a continue after a stop of someone else's (SIGSTOP) takes it again too. True
    // when the terminal was taken again, so that the whole screen is to be drawn.
    bool actOnJobControl(const Screen& screen) {
        if (finished_) {
            return false;
        }
        bool taken_again = false;
        if (signal_flags.stop != 0) {
            suspend(screen);
            taken_again = true;
        }
        if (signal_flags.continued != 0) {
            signal_flags.continued = 0;
            raw_->apply();
            DisplayModes::apply(pending_);
            applySize();
            taken_again = true;
        }
        return taken_again;
    }

    void suspend(const Screen& screen) {
        const int signal_number = signal_flags.stop;
        signal_flags.stop = 0;
        {
            // Stopped from the background (SIGTTIN, SIGTTOU), the terminal is still ours to
            // set back.
            const TerminalOutputAllowed allowed;
            Screen last = screen;
            last.cursor_visible = true;
            show(last);
            modes_.reset();
            raw_.reset();
        }
        SignalHandlers::stopBy(signal_number);
        // Continued.
        signal_flags.continued = 0;
        raw_.emplace(STDIN_FILENO, original_);
        modes_.emplace(STDOUT_FILENO, pending_);
        applySize();
    }

    // The input has ended or the output has gone away.
    [[nodiscard]] bool gone() const { return keyboard_.ended() || output_gone_; }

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
    void applySize() {
        const TerminalSize size = readTerminalSize(STDOUT_FILENO);
        size_ = size;
        fits_ = size.columns >= SCREEN_COLUMNS && size.rows >= SCROLL_ROWS;
        notice_shown_ = false;
        clear_before_frame_ = true;
        invalidateFrame(frame_);
        frame_.rows = size.rows >= SCREEN_ROWS ? SCREEN_ROWS : SCROLL_ROWS;
    }

    // Sends what has changed; false when the terminal has gone away.
    bool show(const Screen& screen) {
        if (finished_ || gone()) {
            return false;
        }
        if (signal_flags.resize != 0) {
            signal_flags.resize = 0;
            applySize();
        }
        if (fits_) {
            if (clear_before_frame_) {
                // Blank beyond the 80 x 25 cells too; the frame then draws every cell.
                pending_ += escape::DEFAULT_RENDITION;  // the terminal's colours for the blank
                pending_ += escape::CLEAR_TERMINAL;
                clear_before_frame_ = false;
            }
            renderFrame(screen, frame_, pending_);
        } else if (!notice_shown_) {
            appendTooSmallNotice(size_, pending_);
            notice_shown_ = true;
        }
        if (write() == Written::stopped) {
            // A write from the background: what the terminal shows is unknown, so the whole
            // screen is drawn once the terminal is ours again.
            applySize();
            suspend(screen);
            return show(screen);
        }
        return !output_gone_;
    }

    Written write() {
        if (pending_.empty()) {
            return Written::all;
        }
        const Written written = writeAll(STDOUT_FILENO, pending_);
        pending_.clear();
        output_gone_ = written == Written::gone;
        return written;
    }

    // The undo of every change, in the reverse order of making them.
    void handBack() {
        finished_ = true;
        const TerminalOutputAllowed allowed;
        modes_.reset();
        raw_.reset();
        signals_.reset();
    }

    termios original_;
    SelfPipe pipe_;
    std::optional<SignalHandlers> signals_;
    std::optional<RawMode> raw_;
    std::string pending_;  // output not yet written
    std::optional<DisplayModes> modes_;
    KeyboardInput keyboard_{STDIN_FILENO};
    TerminalFrame frame_;
    TerminalSize size_;
    bool fits_ = true;
    bool notice_shown_ = false;
    bool clear_before_frame_ = true;
    bool output_gone_ = false;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Terminal> openTerminalMode(const termios& original) {
    return std::make_unique<TerminalMode>(original);
}

}  // namespace copyspeed
