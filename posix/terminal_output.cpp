/*
 * Asks the kernel for a terminal's size and writes gathered output through writeAll; each flush
 * with something to write sets the gone flag anew.
 */
#include "posix/terminal_output.hpp"

#include <sys/ioctl.h>

namespace copyspeed {

TerminalSize readTerminalSize(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return {};
    }
    return {size.ws_row, size.ws_col};
}

Written TerminalOutput::flush() {
    if (pending_.empty()) {
        return Written::all;
    }
    const Written written = writeAll(fd_, pending_);
    pending_.clear();
    gone_ = written == Written::gone;
    return written;
}

}  // namespace copyspeed
