#pragma once

#include <memory>

#include "console/terminal.hpp"

namespace copyspeed {

// The terminal on standard input and output: the terminal mode when both are terminals (raw mode,
// drawn screen), the stream mode otherwise (keys read from the input as bytes, the screen written
// as text when the program ends). Its signal handlers are installed while it lives.
std::unique_ptr<Terminal> openStandardTerminal();

}  // namespace copyspeed
