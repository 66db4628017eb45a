#pragma once

#include <memory>

#include "console/terminal.hpp"

namespace copyspeed {

// Standard input and output are both the console: keys from its input events, the screen
// through its cell interface. `input` and `output` are HANDLEs.
std::unique_ptr<Terminal> openConsoleMode(void* input, void* output);

}  // namespace copyspeed
