#pragma once

#include <functional>
#include <string>

#include "posix/signals.hpp"
#include "posix/tty_settings.hpp"

namespace copyspeed {

// Acts on the stops and continues that the signal handlers recorded: a stop hands the terminal
// back as the end does, stops, and takes the terminal again once continued; a continue after a
// stop of someone else's (SIGSTOP) sets the modes again. Either way what the terminal shows is
// unknown after, so the whole screen is to be drawn. The terminal is taken again only in the
// terminal's foreground process group: continued in the background, the program hands the
// terminal back, reads and writes nothing, and waits until it is in the foreground.
class JobControl {
  public:
    // `out` gathers what goes to the terminal; `wake` is the handlers' self-pipe.
    JobControl(TtySettings& modes, std::string& out, const SelfPipe& wake)
        : modes_(modes), out_(out), wake_(wake) {}

    // The stop or continue recorded, if any; true when the terminal was taken again.
    // `show_last` shows the screen a last time before a stop.
    bool act(const std::function<void()>& show_last);
    // The stop recorded (a write from the background records one too).
    void stop(const std::function<void()>& show_last);
    // Handed back in the background, and a signal to end came before the foreground did: the
    // terminal is the shell's, and nothing more is to be drawn on it.
    [[nodiscard]] bool handedBack() const { return handed_back_; }

  private:
    // Waits, with the terminal handed back, until a continue finds the program in the
    // foreground, then takes the terminal again; gives up when a signal asks the program to end.
    void resume();

    TtySettings& modes_;
    std::string& out_;
    const SelfPipe& wake_;
    bool handed_back_ = false;
};

}  // namespace copyspeed
