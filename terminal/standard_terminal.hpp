#pragma once

#include <memory>

#include "console/terminal.hpp"

namespace copyspeed {

// The terminal on standard input and output: the terminal mode when both are terminals, the
// stream mode otherwise. Its signal handlers are installed while it lives.
std::unique_ptr<Terminal> openStandardTerminal();

}  // namespace copyspeed
