/*
 * Turns signals into flags and wake-up bytes that ordinary code acts on later. SignalHandlers
 * clears the flags, sets wake_fd and installs recordSignal, which sets one flag and writes one
 * byte, so that a poll on the pipe's read end returns. The flags and wake_fd belong to the whole
 * process, so a second SignalHandlers would overwrite what the first one set. The pipe has to
 * outlive the handlers, which know it only by its descriptor number. stopBy and endBy go the other
 * way: they restore a signal's default action and raise it.
 */
#include "posix/signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace copyspeed {

SignalFlags signal_flags;

namespace {

// The status a shell gives a process that a signal ended.
constexpr int EXIT_SIGNAL_BASE = 128;

// Write end of the self-pipe, for the handler.
volatile std::sig_atomic_t wake_fd = -1;

void recordSignal(int signal_number) {
    // The handler may run between a failed call and the check of its errno, and the write below
    // can change errno.
    const int saved_errno = errno;
    switch (signal_number) {
        case SIGINT:
            signal_flags.interrupt = 1;
            break;
        case SIGWINCH:
            signal_flags.resize = 1;
            break;
        case SIGTERM:
        case SIGHUP:
            signal_flags.terminate = 1;
            break;
        case SIGTSTP:
        case SIGTTIN:
        case SIGTTOU:
            // The number, not just 1, because stopBy has to raise the same signal. A later stop
            // signal replaces an earlier one not yet taken.
            signal_flags.stop = signal_number;
            break;
        case SIGCONT:
            signal_flags.continued = 1;
            break;
        default:
            signal_flags.fatal = signal_number;
            break;
    }
    const char byte = 0;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = write(wake_fd, &byte, 1);
    errno = saved_errno;
}

struct sigaction recordingAction() {
    struct sigaction recording {};
    recording.sa_handler = recordSignal;
    // Another signal may interrupt the handler: each kind sets its own flag.
    sigemptyset(&recording.sa_mask);
    // No SA_RESTART: a blocked call returns with EINTR, and every caller retries.
    recording.sa_flags = 0;
    return recording;
}

void setDefaultAction(int signal_number) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number, &default_action, nullptr);
}

void unblock(int signal_number) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal_number);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

SelfPipe::SelfPipe() {
    std::array<int, 2> fds{-1, -1};
    if (pipe(fds.data()) != 0) {
        return;
    }
    for (int& fd : fds) {
        // With standard input closed, the pipe must not pose as it.
        if (fd <= STDERR_FILENO) {
            // Takes the lowest free descriptor from 3 up. If pipe gave 0 and 3, the read end moves
            // to 4 when that is free, as the write end has 3.
            const int moved = fcntl(fd, F_DUPFD, STDERR_FILENO + 1);
            close(fd);
            fd = moved;
        }
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    // A failed move leaves -1. The pipe is then given up whole, so both members stay -1 and the
    // destructor need test only one.
    if (fds[0] < 0 || fds[1] < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    read_fd_ = fds[0];
    write_fd_ = fds[1];
}

SelfPipe::~SelfPipe() {
    if (read_fd_ >= 0) {
        close(read_fd_);
        close(write_fd_);
    }
}

void SelfPipe::drain() const {
    std::array<char, 64> bytes{};
    // Empties the pipe however many signals wrote to it. The bytes carry nothing: the flags tell
    // what came.
    while (read_fd_ >= 0 && read(read_fd_, bytes.data(), bytes.size()) > 0) {
    }
}

TerminalOutputAllowed::TerminalOutputAllowed() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTTOU);
    sigprocmask(SIG_BLOCK, &set, &previous_);
}

TerminalOutputAllowed::~TerminalOutputAllowed() {
    // Puts back the whole earlier mask, so a SIGTTOU that was already blocked stays blocked.
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

DefaultActionWhile::DefaultActionWhile(int signal_number) : signal_number_(signal_number) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal_number_, &default_action, &previous_);
}

DefaultActionWhile::~DefaultActionWhile() {
    sigaction(signal_number_, &previous_, nullptr);
}

SignalHandlers::SignalHandlers(int wake_write_fd, SignalWatch watch) {
    // Flags and descriptor come before the first install: a signal recorded earlier would be wiped
    // here, or its byte sent to the old descriptor.
    signal_flags = SignalFlags{};
    wake_fd = wake_write_fd;
    const struct sigaction recording = recordingAction();
    install(SIGINT, recording);
    install(SIGTERM, recording);
    install(SIGHUP, recording);
    if (watch.terminal) {
        install(SIGWINCH, recording);
        install(SIGCONT, recording);
        for (const int signal_number : STOP_SIGNALS) {
            install(signal_number, recording);
        }
        for (const int signal_number : FATAL_SIGNALS) {
            install(signal_number, recording);
        }
    }
    // A vanished reader then shows up as EPIPE from write() instead of killing us.
    struct sigaction ignoring {};
    ignoring.sa_handler = SIG_IGN;
    sigemptyset(&ignoring.sa_mask);
    install(SIGPIPE, ignoring);
}

SignalHandlers::~SignalHandlers() {
    for (const Saved& saved : saved_) {
        sigaction(saved.signal_number, &saved.action, nullptr);
    }
    // Last, since a handler still installed would lose its wake-up on -1.
    wake_fd = -1;
}

void SignalHandlers::install(int signal_number, const struct sigaction& action) {
    Saved saved{signal_number, {}};
    // Only a change that succeeded is saved, so the destructor restores nothing else.
    if (sigaction(signal_number, &action, &saved.action) == 0) {
        saved_.push_back(saved);
    }
}

void SignalHandlers::stopBy(int signal_number) {
    setDefaultAction(signal_number);
    // A blocked signal would only become pending at raise, and the process would run on. The
    // default action is set first, or one already pending would go to recordSignal here.
    unblock(signal_number);
    raise(signal_number);
    // Continued: the recording handler again.
    const struct sigaction recording = recordingAction();
    sigaction(signal_number, &recording, nullptr);
}

void SignalHandlers::endBy(int signal_number) {
    setDefaultAction(signal_number);
    unblock(signal_number);
    // No destructor runs after this, so TerminalMode::finish hands the terminal back before it
    // calls endBy.
    raise(signal_number);
    // Only a signal whose default action ends the process comes here.
    _exit(EXIT_SIGNAL_BASE + signal_number);
}

}  // namespace copyspeed
