#pragma once

#include "console/terminal.hpp"

namespace copyspeed {

// Runs the program on the terminal until it ends (the menu's exit, Ctrl+C, end of input, a
// signal to end, a fatal error), then hands the terminal back with the last screen kept. Returns
// the process's exit status, as the terminal's finish gives it.
int runProgram(Terminal& terminal);

}  // namespace copyspeed
