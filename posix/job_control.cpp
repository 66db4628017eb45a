#include "posix/job_control.hpp"

#include <poll.h>
#include <unistd.h>

namespace copyspeed {
namespace {

// How often a program waiting in the background looks whether it has the foreground. Nothing
// tells a process that it has: bash's fg sends no SIGCONT to a job it knows to be running, as one
// continued from outside is, so a signal alone would leave it waiting after fg.
constexpr int FOREGROUND_CHECK_MS = 100;

// The terminal is ours to take: we are its foreground process group. A terminal that has gone
// counts as ours, so that nobody waits for it; its reads and writes then fail.
bool inForeground() {
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    return foreground < 0 || foreground == getpgrp();
}

// A signal asks the program to end: the main loop acts on it.
bool endRequested() {
    return signal_flags.interrupt != 0 || signal_flags.terminate != 0 || signal_flags.fatal != 0;
}

}  // namespace

bool JobControl::act(const std::function<void()>& show_last) {
    bool taken_again = false;
    if (signal_flags.stop != 0) {
        stop(show_last);
        taken_again = true;
    }
    if (signal_flags.continued != 0) {
        signal_flags.continued = 0;
        if (inForeground()) {
            modes_.reapply(out_);
        } else {
            // Continued while the shell holds the terminal (after a SIGSTOP, which nothing
            // could answer): the shell gets it back as the program would have given it.
            modes_.handBackToShell();
            resume();
        }
        taken_again = true;
    }
    return taken_again && !handed_back_;
}

void JobControl::stop(const std::function<void()>& show_last) {
    const int signal_number = signal_flags.stop;
    signal_flags.stop = 0;
    {
        // Stopped from the background (SIGTTIN, SIGTTOU), the terminal is still ours to set
        // back.
        const TerminalOutputAllowed allowed;
        show_last();
        modes_.handBack();
    }
    SignalHandlers::stopBy(signal_number);
    // Continued.
    signal_flags.continued = 0;
    resume();
}

void JobControl::resume() {
    handed_back_ = true;
    while (!inForeground()) {
        if (endRequested()) {
            return;
        }
        pollfd woken{wake_.readFd(), POLLIN, 0};
        poll(&woken, 1, FOREGROUND_CHECK_MS);
        wake_.drain();
        if (const int signal_number = signal_flags.stop; signal_number != 0) {
            // Handed back already: a stop now is only a stop.
            signal_flags.stop = 0;
            SignalHandlers::stopBy(signal_number);
        }
        signal_flags.continued = 0;
    }
    modes_.takeAgain(out_);
    handed_back_ = false;
}

}  // namespace copyspeed
