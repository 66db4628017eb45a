#pragma once

#include <functional>
#include <string>

#include "posix/terminal_modes.hpp"

namespace copyspeed {

// Acts on the stops and continues that the signal handlers recorded: a stop hands the terminal
// back as the end does, stops, and takes the terminal again once continued; a continue after a
// stop of someone else's (SIGSTOP) sets the modes again. Either way what the terminal shows is
// unknown after, so the whole screen is to be drawn.
class JobControl {
  public:
    // `out` gathers what goes to the terminal.
    JobControl(TerminalModes& modes, std::string& out) : modes_(modes), out_(out) {}

    // The stop or continue recorded, if any; true when the terminal was taken again.
    // `show_last` shows the screen a last time before a stop.
    bool act(const std::function<void()>& show_last);
    // The stop recorded (a write from the background records one too).
    void stop(const std::function<void()>& show_last);

  private:
    TerminalModes& modes_;
    std::string& out_;
};

}  // namespace copyspeed
