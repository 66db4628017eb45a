#pragma once

#include <memory>

#include "console/terminal.hpp"

namespace copyspeed {

// The stream mode under node: the keys are the bytes of standard input, the screen goes to
// standard output as 25 lines of text when the program ends. web/node_stdio.js makes the standard
// descriptors node's own.
std::unique_ptr<Terminal> openNodeStreamMode();

}  // namespace copyspeed
