#pragma once

#include <memory>

#include "console/terminal.hpp"

namespace copyspeed {

// The terminal of the platform the program is built for: each backend (posix/, and any other
// beside it) defines this one entry, and the build links exactly one of them. On POSIX it is the
// terminal mode when standard input and output are both terminals, the stream mode otherwise;
// its signal handlers are installed while it lives.
std::unique_ptr<Terminal> openStandardTerminal();

// Readies standard input, output and error before the program reads or prints anything, so that
// bytes pass as they are on every platform (Windows' text mode would write CR LF and end input at
// a Ctrl+Z byte). Also defined by each backend.
void prepareStandardStreams();

}  // namespace copyspeed
