#include "posix/job_control.hpp"

#include "posix/signals.hpp"

namespace copyspeed {

bool JobControl::act(const std::function<void()>& show_last) {
    bool taken_again = false;
    if (signal_flags.stop != 0) {
        stop(show_last);
        taken_again = true;
    }
    if (signal_flags.continued != 0) {
        signal_flags.continued = 0;
        modes_.reapply(out_);
        taken_again = true;
    }
    return taken_again;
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
    modes_.takeAgain(out_);
}

}  // namespace copyspeed
