#pragma once

#include <memory>

#include "console/terminal.hpp"

namespace copyspeed {

// Standard input or output is no terminal: keys are the bytes of standard input, read only when
// asked for, and the screen is written as 25 lines of text when the program ends.
std::unique_ptr<Terminal> openStreamMode();

}  // namespace copyspeed
