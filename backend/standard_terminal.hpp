#pragma once

#include <memory>

#include "console/terminal.hpp"

namespace copyspeed {

// The terminal of the platform the program is built for: posix/, windows/ and web/ (the page's
// terminal) each define this one entry, and a program links exactly one of them. On POSIX it is
// the terminal mode when standard input and output are both terminals, the stream mode
// otherwise; its signal handlers are installed while it lives.
std::unique_ptr<Terminal> openStandardTerminal();

}  // namespace copyspeed
