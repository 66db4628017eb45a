#pragma once

#include <termios.h>

#include <memory>

#include "console/terminal.hpp"

namespace copyspeed {

// Standard input and output are both terminals: the screen is drawn on the terminal, keys are
// read raw. `original` is the terminal's mode before the program, given back at the end.
std::unique_ptr<Terminal> openTerminalMode(const termios& original);

}  // namespace copyspeed
