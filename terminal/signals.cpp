#include "terminal/signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace copyspeed {

SignalFlags signal_flags;

namespace {

// Write end of the self-pipe, for the handler.
volatile std::sig_atomic_t wake_fd = -1;

void recordSignal(int signal_number) {
    const int saved_errno = errno;
    if (signal_number == SIGINT) {
        signal_flags.interrupt = 1;
    } else if (signal_number == SIGWINCH) {
        signal_flags.resize = 1;
    } else {
        signal_flags.terminate = 1;
    }
    const char byte = 0;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = write(wake_fd, &byte, 1);
    errno = saved_errno;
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

SelfPipe::~SelfPipe() {
    if (read_fd_ >= 0) {
        close(read_fd_);
        close(write_fd_);
    }
}

void SelfPipe::drain() const {
    std::array<char, 64> bytes{};
    while (read_fd_ >= 0 && read(read_fd_, bytes.data(), bytes.size()) > 0) {
    }
}

SignalHandlers::SignalHandlers(int wake_write_fd, bool watch_resize) {
    signal_flags.interrupt = 0;
    signal_flags.terminate = 0;
    signal_flags.resize = 0;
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

SignalHandlers::~SignalHandlers() {
    for (const Saved& saved : saved_) {
        sigaction(saved.signal_number, &saved.action, nullptr);
    }
    wake_fd = -1;
}

void SignalHandlers::install(int signal_number, const struct sigaction& action) {
    Saved saved{signal_number, {}};
    if (sigaction(signal_number, &action, &saved.action) == 0) {
        saved_.push_back(saved);
    }
}

}  // namespace copyspeed
