#pragma once

#include <csignal>
#include <vector>

namespace copyspeed {

// What the signal handlers have recorded and not yet taken. The handlers only set these and
// write a byte to the self-pipe; the main loop acts on them.
struct SignalFlags {
    volatile std::sig_atomic_t interrupt = 0;  // SIGINT
    volatile std::sig_atomic_t terminate = 0;  // SIGTERM or SIGHUP
    volatile std::sig_atomic_t resize = 0;     // SIGWINCH
};
extern SignalFlags signal_flags;

// A pipe that the handlers write to, so that a signal that comes just before poll() still
// wakes it. Both ends non-blocking: a handler must never block, and draining stops when empty.
class SelfPipe {
  public:
    SelfPipe();
    SelfPipe(const SelfPipe&) = delete;
    SelfPipe& operator=(const SelfPipe&) = delete;
    ~SelfPipe();

    // -1 when no pipe could be made: poll() then skips it, and signals wake only via EINTR.
    [[nodiscard]] int readFd() const { return read_fd_; }
    [[nodiscard]] int writeFd() const { return write_fd_; }
    void drain() const;

  private:
    int read_fd_ = -1;
    int write_fd_ = -1;
};

// Installs the recording handlers (SIGINT, SIGTERM, SIGHUP, and SIGWINCH when asked) and ignores
// SIGPIPE while it lives; puts the previous dispositions back.
class SignalHandlers {
  public:
    SignalHandlers(int wake_write_fd, bool watch_resize);
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;
    ~SignalHandlers();

  private:
    struct Saved {
        int signal_number;
        struct sigaction action;
    };
    void install(int signal_number, const struct sigaction& action);

    std::vector<Saved> saved_;
};

}  // namespace copyspeed
