#include "backend/standard_terminal.hpp"

#include <termios.h>
#include <unistd.h>

#include "posix/posix_io.hpp"
#include "posix/stream_mode.hpp"
#include "posix/terminal_mode.hpp"

namespace copyspeed {

// Bytes are bytes here already.
void prepareStandardStreams() {}

std::unique_ptr<Terminal> openStandardTerminal() {
    holdClosedStandardDescriptors();
    termios original{};
    if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1 &&
        tcgetattr(STDIN_FILENO, &original) == 0) {
        return openTerminalMode(original);
    }
    return openStreamMode(STDIN_FILENO, STDOUT_FILENO);
}

}  // namespace copyspeed
