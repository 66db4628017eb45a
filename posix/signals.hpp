#pragma once

#include <array>
#include <csignal>
#include <vector>

namespace copyspeed {

// What the signal handlers have recorded and not yet taken. The handlers only set these and
// write a byte to the self-pipe; the main loop acts on them.
struct SignalFlags {
    volatile std::sig_atomic_t interrupt = 0;  // SIGINT
    volatile std::sig_atomic_t terminate = 0;  // SIGTERM or SIGHUP
    volatile std::sig_atomic_t resize = 0;     // SIGWINCH
    volatile std::sig_atomic_t stop = 0;       // SIGTSTP, SIGTTIN or SIGTTOU: its number
    volatile std::sig_atomic_t continued = 0;  // SIGCONT
    volatile std::sig_atomic_t fatal = 0;      // another signal that ends a process: its number
};
extern SignalFlags signal_flags;

// Blocks SIGTTOU while it lives, so that a process in the background may still set the
// terminal's modes and write to it: how it hands the terminal back from there.
class TerminalOutputAllowed {
  public:
    TerminalOutputAllowed();
    TerminalOutputAllowed(const TerminalOutputAllowed&) = delete;
    TerminalOutputAllowed& operator=(const TerminalOutputAllowed&) = delete;
    ~TerminalOutputAllowed();

  private:
    sigset_t previous_{};
};

// The default action of one signal while this lives, the recording handler (or whatever was
// there) again after.
class DefaultActionWhile {
  public:
    explicit DefaultActionWhile(int signal_number);
    DefaultActionWhile(const DefaultActionWhile&) = delete;
    DefaultActionWhile& operator=(const DefaultActionWhile&) = delete;
    ~DefaultActionWhile();

  private:
    int signal_number_;
    struct sigaction previous_ {};
};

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

// The signals that stop a process, and those that end it by their default action (besides
// SIGINT, SIGTERM and SIGHUP, which the program answers itself).
inline constexpr std::array<int, 3> STOP_SIGNALS = {SIGTSTP, SIGTTIN, SIGTTOU};
inline constexpr std::array<int, 8> FATAL_SIGNALS = {SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM,
                                                     SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

// Which signals the handlers record: SIGINT, SIGTERM and SIGHUP always; the terminal mode also
// watches the size, job control and the other signals that end a process, so that it can hand
// the terminal back first. SIGPIPE is ignored.
struct SignalWatch {
    bool terminal = false;
};

// Installs the recording handlers while it lives; puts the previous dispositions back.
class SignalHandlers {
  public:
    SignalHandlers(int wake_write_fd, SignalWatch watch);
    SignalHandlers(const SignalHandlers&) = delete;
    SignalHandlers& operator=(const SignalHandlers&) = delete;
    ~SignalHandlers();

    // Stops the process by the default action of `signal_number`, and comes back once it is
    // continued, with the recording handler in place again.
    static void stopBy(int signal_number);
    // Ends the process by the default action of `signal_number`.
    [[noreturn]] static void endBy(int signal_number);

  private:
    struct Saved {
        int signal_number;
        struct sigaction action;
    };
    void install(int signal_number, const struct sigaction& action);

    std::vector<Saved> saved_;
};

}  // namespace copyspeed
