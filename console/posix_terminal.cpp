#include "console/posix_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key_decoder.hpp"
#include "console/renderer.hpp"

namespace copyspeed {
namespace {

// Set by the signal handlers and taken by the terminal outside them.
volatile std::sig_atomic_t interrupt_signalled = 0;  // SIGINT
volatile std::sig_atomic_t terminate_signalled = 0;  // SIGTERM or SIGHUP
volatile std::sig_atomic_t resize_signalled = 0;     // SIGWINCH
// Write end of the self-pipe: a signal that comes just before poll() still wakes it.
volatile std::sig_atomic_t wake_fd = -1;

void recordSignal(int signal_number) {
    const int saved_errno = errno;
    if (signal_number == SIGINT) {
        interrupt_signalled = 1;
    } else if (signal_number == SIGWINCH) {
        resize_signalled = 1;
    } else {
        terminate_signalled = 1;
    }
    const char byte = 0;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = write(wake_fd, &byte, 1);
    errno = saved_errno;
}

Millis monotonicMillis() {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// False when the descriptor has gone away (EPIPE, EIO, ...): the caller takes that as the end.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written > 0) {
            data.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone made the descriptor non-blocking; wait until it takes more.
            pollfd writable{fd, POLLOUT, 0};
            if (poll(&writable, 1, -1) < 0 && errno != EINTR) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// Both ends non-blocking: the handler must never block, and draining stops when it is empty.
class SelfPipe {
  public:
    SelfPipe() {
        std::array<int, 2> fds{-1, -1};
        if (pipe(fds.data()) != 0) {
            return;  // poll() skips the negative descriptor; signals then wake only via EINTR
        }
        for (int& fd : fds) {
            // With standard input closed, the pipe must not pose as it.
            if (fd <= STDERR_FILENO) {
                const int moved = fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
                close(fd);
                fd = moved;
            }
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        if (fds[0] < 0 || fds[1] < 0) {
            close(fds[0]);
            close(fds[1]);
            return;
        }
        read_fd_ = fds[0];
        write_fd_ = fds[1];
    }
    SelfPipe(const SelfPipe&) = delete;
    SelfPipe& operator=(const SelfPipe&) = delete;
    ~SelfPipe() {
        if (read_fd_ >= 0) {
            close(read_fd_);
            close(write_fd_);
        }
    }

    [[nodiscard]] int readFd() const { return read_fd_; }
    [[nodiscard]] int writeFd() const { return write_fd_; }

    void drain() const {
        std::array<char, 64> bytes{};
        while (read_fd_ >= 0 && read(read_fd_, bytes.data(), bytes.size()) > 0) {
        }
    }

  private:
    int read_fd_ = -1;
    int write_fd_ = -1;
};

// Installs the recording handlers and ignores SIGPIPE; puts the previous dispositions back.
class SignalHandlers {
  public:
    SignalHandlers(int wake_write_fd, bool watch_resize) {
        interrupt_signalled = 0;
        terminate_signalled = 0;
        resize_signalled = 0;
        wake_fd = wake_write_fd;
        struct sigaction recording {};
        recording.sa_handler = recordSignal;
        sigemptyset(&recording.sa_mask);
        // No SA_RESTART: a blocked call returns with EINTR, and every caller retries.
        recording.sa_flags = 0;
        install(SIGINT, recording);
        install(SIGTERM, recording);
        install(SIGHUP, recording);
        if (watch_resize) {
            install(SIGWINCH, recording);
        }
        // A vanished reader then shows up as EPIPE from write() instead of killing us.
        struct sigaction ignoring {};
        ignoring.sa_handler = SIG_IGN;
        sigemptyset(&ignoring.sa_mask);
        install(SIGPIPE, ignoring);
    }
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;
    ~SignalHandlers() {
        for (const Saved& saved : saved_) {
            sigaction(saved.signal_number, &saved.action, nullptr);
        }
        wake_fd = -1;
    }

  private:
    struct Saved {
        int signal_number;
        struct sigaction action;
    };

    void install(int signal_number, const struct sigaction& action) {
        Saved saved{signal_number, {}};
        if (sigaction(signal_number, &action, &saved.action) == 0) {
            saved_.push_back(saved);
        }
    }

    std::vector<Saved> saved_;
};

// The terminal's line discipline in raw mode while this lives.
class RawMode {
  public:
    RawMode(int fd, const termios& original) : fd_(fd), original_(original) {
        termios raw = original;
        // No CR-to-NL (or other) translation on input, so Enter arrives as 0x0D; no XON/XOFF,
        // so Ctrl+S and Ctrl+Q arrive as keys; 8-bit bytes kept whole; no parity marks; a line
        // break raises no SIGINT.
        raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP |
                                              INPCK | PARMRK | BRKINT);
        // No output processing: the frames place every character with explicit cursor moves.
        raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        // No echo; no line editing, bytes come as typed; no signals from keys, so Ctrl+C
        // arrives as byte 0x03; no Ctrl+V literal-next either.
        raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        // Eight data bits, no parity.
        raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
        raw.c_cflag |= CS8;
        // read() returns at once with whatever is there; poll() does the waiting.
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        // Keys typed before the start are kept: they are the operator's first keys.
        while (tcsetattr(fd_, TCSADRAIN, &raw) != 0 && errno == EINTR) {
        }
    }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;
    ~RawMode() {
        // Keys typed but never read go nowhere, neither to us nor to the shell.
        tcflush(fd_, TCIFLUSH);
        while (tcsetattr(fd_, TCSAFLUSH, &original_) != 0 && errno == EINTR) {
        }
    }

  private:
    int fd_;
    termios original_;
};

// Autowrap off while this lives; at the end the cursor, its style and the colours are the
// terminal's own again. The cursor position and the screen's contents are left alone.
class DisplayModes {
  public:
    // The opening sequence goes out with the first frame, as all output does.
    DisplayModes(int fd, std::string& out) : fd_(fd) {
        out += "\x1b[?7l";  // autowrap off: a character in the last column stays there
    }
    DisplayModes(const DisplayModes&) = delete;
    DisplayModes& operator=(const DisplayModes&) = delete;
    ~DisplayModes() {
        std::string out;
        out += "\x1b[0m";    // colours and attributes back to the terminal's default
        out += "\x1b[0 q";   // cursor style back to the terminal's default
        out += "\x1b[?25h";  // cursor shown
        out += "\x1b[?7h";   // autowrap back on
        writeAll(fd_, out);
    }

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
    out += "\x1b[0m";  // the terminal's default colours for the notice
    out += "\x1b[H";   // cursor home
    out += "\x1b[2J";  // clear the whole terminal
    const auto width = static_cast<std::size_t>(size.columns);
    std::string_view rest = text;
    for (int row = 1; row <= size.rows && !rest.empty(); ++row) {
        std::size_t length = rest.size();
        if (length > width) {
            const std::size_t blank = rest.rfind(' ', width);
            length = blank == std::string_view::npos || blank == 0 ? width : blank;
        }
        out += "\x1b[" + std::to_string(row) + ";1H";  // start of the notice's next line
        out += rest.substr(0, length);
        rest.remove_prefix(length);
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
    }
}

InputEvent breakRequest() {
    return InputEvent{InputEvent::Kind::break_request, Key{}};
}

// Standard input and output are both terminals: the screen is drawn, keys are read raw.
class TerminalMode final : public Terminal {
  public:
    explicit TerminalMode(const termios& original)
        : signals_(std::in_place, pipe_.writeFd(), true),
          raw_(std::in_place, STDIN_FILENO, original),
          modes_(std::in_place, STDOUT_FILENO, pending_) {
        applySize();
    }
    TerminalMode(const TerminalMode&) = delete;
    TerminalMode& operator=(const TerminalMode&) = delete;
    ~TerminalMode() override { handBack(); }

    Input waitForInput(const Screen& screen) override {
        Input input;
        // What is already waiting goes back unshown: a burst of keys costs one frame.
        if (!collect(input)) {
            return input;
        }
        if (!show(screen)) {
            input.ended = true;
            return input;
        }
        for (;;) {
            std::array<pollfd, 2> fds{{{STDIN_FILENO, POLLIN, 0}, {pipe_.readFd(), POLLIN, 0}}};
            if (poll(fds.data(), fds.size(), pollTimeout()) < 0 && errno != EINTR) {
                endInput(input);
                return input;
            }
            if (!collect(input)) {
                return input;
            }
            if (resize_signalled != 0 && !show(screen)) {
                input.ended = true;
                return input;
            }
        }
    }

    Input pollInput() override {
        Input input;
        collect(input);
        return input;
    }

    void finish(const Screen& screen) override {
        if (!finished_) {
            // The cursor is left visible where the console's cursor stands.
            Screen last = screen;
            last.cursor_visible = true;
            show(last);
            handBack();
        }
    }

  private:
    // Signals, waiting bytes and an expired lone Esc into `input`. False when `input` is worth
    // returning: it holds events, or the input ended, or the program is to terminate.
    bool collect(Input& input) {
        if (finished_ || ended_) {
            input.ended = true;
            return false;
        }
        pipe_.drain();
        if (interrupt_signalled != 0) {
            interrupt_signalled = 0;
            input.events.push_back(breakRequest());
        }
        // Kept set, so that every later call reports it too.
        input.terminate = terminate_signalled != 0;
        readAvailable(input);
        if (!ended_) {
            decoder_.expire(monotonicMillis(), input.events);
        }
        return input.events.empty() && !input.ended && !input.terminate;
    }

    void readAvailable(Input& input) {
        std::array<std::uint8_t, 4096> bytes{};
        for (;;) {
            pollfd readable{STDIN_FILENO, POLLIN, 0};
            const int ready = poll(&readable, 1, 0);
            if (ready == 0) {
                return;
            }
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready < 0 || (readable.revents & POLLNVAL) != 0) {
                endInput(input);
                return;
            }
            const ssize_t count = read(STDIN_FILENO, bytes.data(), bytes.size());
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return;
            }
            // Readable and yet no byte, or a read error (EIO): the terminal has gone away.
            if (count <= 0) {
                endInput(input);
                return;
            }
            const Millis now = monotonicMillis();
            for (ssize_t i = 0; i < count; ++i) {
                decoder_.feed(bytes[static_cast<std::size_t>(i)], now, input.events);
            }
        }
    }

    void endInput(Input& input) {
        decoder_.finish(input.events);
        ended_ = true;
        input.ended = true;
    }

    // Infinite unless a lone Esc waits for the rest of its sequence.
    [[nodiscard]] int pollTimeout() const {
        const std::optional<Millis> deadline = decoder_.deadline();
        if (!deadline) {
            return -1;
        }
        const Millis left = *deadline - monotonicMillis();
        return left <= 0 ? 0 : static_cast<int>(left);
    }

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
        if (finished_ || ended_) {
            return false;
        }
        if (resize_signalled != 0) {
            resize_signalled = 0;
            applySize();
        }
        if (fits_) {
            if (clear_before_frame_) {
                // Blank beyond the 80 x 25 cells too; the frame then draws every cell.
                pending_ += "\x1b[0m";  // the terminal's default colours for the blank
                pending_ += "\x1b[2J";  // clear the whole terminal
                clear_before_frame_ = false;
            }
            renderFrame(screen, frame_, pending_);
        } else if (!notice_shown_) {
            appendTooSmallNotice(size_, pending_);
            notice_shown_ = true;
        }
        const bool written = writeAll(STDOUT_FILENO, pending_);
        pending_.clear();
        if (!written) {
            ended_ = true;
        }
        return written;
    }

    // The undo of every change, in the reverse order of making them.
    void handBack() {
        finished_ = true;
        modes_.reset();
        raw_.reset();
        signals_.reset();
    }

    SelfPipe pipe_;
    std::optional<SignalHandlers> signals_;
    std::optional<RawMode> raw_;
    std::string pending_;  // output not yet written
    std::optional<DisplayModes> modes_;
    KeyDecoder decoder_;
    TerminalFrame frame_;
    TerminalSize size_;
    bool fits_ = true;
    bool notice_shown_ = false;
    bool clear_before_frame_ = true;
    bool ended_ = false;
    bool finished_ = false;
};

// Anything else: keys are bytes from standard input, read only when asked for; the screen is
// written as text at the end.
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
                    endInput(input);
                }
            } else if (fds[1].revents != 0) {
                // Signals first: the byte waiting beside them stays unread for now.
            } else if (fds[0].revents != 0) {
                readByte(input);
                continue;
            }
            takeSignals(input);
        }
        return input;
    }

    Input pollInput() override {
        Input input;
        input.ended = ended_;
        takeSignals(input);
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
    void takeSignals(Input& input) {
        pipe_.drain();
        if (interrupt_signalled != 0) {
            interrupt_signalled = 0;
            input.events.push_back(breakRequest());
        }
        input.terminate = terminate_signalled != 0;
    }

    // One byte, so that nothing past the key asked for is taken from the input. The next byte,
    // not a timer, tells a lone Esc from an escape sequence.
    void readByte(Input& input) {
        std::uint8_t byte = 0;
        const ssize_t count = read(STDIN_FILENO, &byte, 1);
        if (count == 1) {
            decoder_.feed(byte, 0, input.events);
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
            endInput(input);
        }
    }

    void endInput(Input& input) {
        decoder_.finish(input.events);
        ended_ = true;
        input.ended = true;
    }

    SelfPipe pipe_;
    std::optional<SignalHandlers> signals_;
    KeyDecoder decoder_;
    bool ended_ = false;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Terminal> openStandardTerminal() {
    termios original{};
    if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1 &&
        tcgetattr(STDIN_FILENO, &original) == 0) {
        return std::make_unique<TerminalMode>(original);
    }
    return std::make_unique<StreamMode>();
}

}  // namespace copyspeed
