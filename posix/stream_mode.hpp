#pragma once

#include <memory>

#include "console/terminal.hpp"

namespace copyspeed {

// Standard input or output is no terminal: keys are the bytes of `input_fd`, taken in order and
// only when asked for, and the screen goes to `output_fd` as 25 lines of text when the program
// ends.
std::unique_ptr<Terminal> openStreamMode(int input_fd, int output_fd);

}  // namespace copyspeed
