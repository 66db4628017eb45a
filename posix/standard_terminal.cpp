#include "backend/standard_terminal.hpp"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "posix/posix_io.hpp"
#include "posix/stream_mode.hpp"
#include "posix/terminal_mode.hpp"

namespace copyspeed {

namespace {

// A terminal that says it has no cursor addressing (Emacs' shell, for example) would get the
// screen's escape sequences as text: the program leaves it as it is and says how to go on.
void refuseDumbTerminal() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || std::string_view(term) != "dumb") {
        return;
    }
    std::fputs(
        "copyspeed: this terminal (TERM=dumb) cannot show the 80 x 25 screen; pipe the keys "
        "in instead (stream mode), for example: printf 'x\\r\\r20\\r1\\rPARIS\\r*\\rYES\\r' "
        "| copyspeed\n",
        stderr);
    std::exit(1);
}

}  // namespace

std::unique_ptr<Terminal> openStandardTerminal() {
    holdClosedStandardDescriptors();
    termios original{};
    if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1 &&
        tcgetattr(STDIN_FILENO, &original) == 0) {
        refuseDumbTerminal();
        return openTerminalMode(original);
    }
    return openStreamMode(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace copyspeed
