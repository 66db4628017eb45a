#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/key.hpp"
#include "console/screen.hpp"

namespace copyspeed {

// What the console needs from the world outside it: somewhere to show its screen and somewhere
// keys come from. Each platform's backend has real ones (a terminal, a console window, a web
// page's terminal, a stream of bytes); tests use a scripted one.
class Terminal {
  public:
    struct Input {
        std::vector<InputEvent> events;
        // No key will ever come again (end of input, or the terminal went away).
        bool ended = false;
        // SIGTERM or SIGHUP: the program is to end as it ends on the menu's exit.
        bool terminate = false;
    };

    Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    virtual ~Terminal() = default;

    // The program wants a key: show `screen`, then sleep until input, a signal or a timer and
    // return what came (possibly nothing, after a wake-up that brought no key).
    virtual Input waitForInput(const Screen& screen) = 0;
    // What has come in already, without waiting. `screen` is what the console holds now: a
    // terminal that must hand itself back for a while (a stop) shows it first.
    virtual Input pollInput(const Screen& screen) = 0;
    // The program ends: show `screen` as it is and hand the terminal back. A terminal asked to
    // end by a signal then ends the process by that signal. Returns the process's exit status:
    // 0, unless the terminal lost what it had to show or read (then it has said why).
    virtual int finish(const Screen& screen) = 0;
};

// "copyspeed: WHAT: REASON" and a line feed, REASON the C library's words for the errno value
// `error`: how a terminal, or the program before it has one, says that its input or its output
// was lost.
std::string errorLine(std::string_view what, int error);

}  // namespace copyspeed
