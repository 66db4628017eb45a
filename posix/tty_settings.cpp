#include "posix/tty_settings.hpp"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "backend/escape_sequences.hpp"
#include "posix/posix_io.hpp"
#include "posix/signals.hpp"

namespace copyspeed {

RawMode::RawMode(int fd, const termios& original) : fd_(fd), original_(original), raw_(original) {
    // No CR-to-NL (or other) translation on input, so Enter arrives as 0x0D; no XON/XOFF, so
    // Ctrl+S and Ctrl+Q arrive as keys; 8-bit bytes kept whole; no parity marks; a line break
    // raises no SIGINT.
    raw_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | INPCK |
                                           PARMRK | BRKINT);
    // No output processing: the frames place every character with explicit cursor moves.
    raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // No echo; no line editing, bytes come as typed; no signals from keys, so Ctrl+C arrives as
    // byte 0x03 and Ctrl+Z as 0x1A; no Ctrl+V literal-next either.
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Eight data bits, no parity.
    raw_.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw_.c_cflag |= CS8;
    // read() returns at once with whatever is there; poll() does the waiting.
    raw_.c_cc[VMIN] = 0;
    raw_.c_cc[VTIME] = 0;
    apply();
}

RawMode::~RawMode() {
    if (forgotten_) {
        return;
    }
    // From the background too, so that a process there can still give the terminal back.
    const TerminalOutputAllowed allowed;
    // Keys typed but never read go nowhere, neither to us nor to the shell.
    tcflush(fd_, TCIFLUSH);
    while (tcsetattr(fd_, TCSAFLUSH, &original_) != 0 && errno == EINTR) {
    }
}

bool RawMode::current() const {
    termios now{};
    if (tcgetattr(fd_, &now) != 0) {
        return false;
    }
    return now.c_iflag == raw_.c_iflag && now.c_oflag == raw_.c_oflag &&
           now.c_lflag == raw_.c_lflag && now.c_cflag == raw_.c_cflag &&
           now.c_cc[VMIN] == raw_.c_cc[VMIN] && now.c_cc[VTIME] == raw_.c_cc[VTIME];
}

void RawMode::apply() const {
    const DefaultActionWhile stop_in_background(SIGTTOU);
    while (tcsetattr(fd_, TCSADRAIN, &raw_) != 0 && errno == EINTR) {
    }
}

DisplayModes::DisplayModes(int fd, std::string& out) : fd_(fd) {
    apply(out);
}

DisplayModes::~DisplayModes() {
    std::string out;
    out += escape::DEFAULT_RENDITION;
    out += escape::DEFAULT_CURSOR;
    out += escape::SHOW_CURSOR;
    out += escape::AUTOWRAP_ON;
    const TerminalOutputAllowed allowed;
    writeAll(fd_, out);
}

void DisplayModes::apply(std::string& out) {
    out += escape::AUTOWRAP_OFF;
}

TtySettings::TtySettings(const termios& original, std::string& out) : original_(original) {
    takeAgain(out);
}

void TtySettings::handBack() {
    const TerminalOutputAllowed allowed;
    display_.reset();
    raw_.reset();
}

void TtySettings::handBackToShell() {
    const TerminalOutputAllowed allowed;
    display_.reset();
    if (raw_ && !raw_->current()) {
        raw_->forget();
    }
    raw_.reset();
}

void TtySettings::takeAgain(std::string& out) {
    raw_.emplace(STDIN_FILENO, original_);
    display_.emplace(STDOUT_FILENO, out);
}

void TtySettings::reapply(std::string& out) const {
    if (raw_) {
        raw_->apply();
    }
    DisplayModes::apply(out);
}

}  // namespace copyspeed
