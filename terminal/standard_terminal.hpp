#pragma once

#include <memory>

#include "console/terminal.hpp"

namespace copyspeed {

// The terminal of the platform the program is built for: each backend (posix/, and any other
// beside it) defines this one entry, and the build links exactly one of them. On POSIX it is the
// terminal mode when standard input and output are both terminals, the stream mode otherwise;
// its signal handlers are installed while it lives.
std::unique_ptr<Terminal> openStandardTerminal();

}  // namespace copyspeed
