#pragma once

#include <memory>

#include "console/terminal.hpp"

namespace copyspeed {

// Standard input or output is redirected: keys are the bytes of `input` (a HANDLE), taken in
// order, and the screen goes to `output` as 25 lines of UTF-8 text when the program ends, byte
// for byte as on every other platform.
std::unique_ptr<Terminal> openStreamMode(void* input, void* output);

}  // namespace copyspeed
