#pragma once

#include <memory>
#include <span>

#include "console/terminal.hpp"

namespace copyspeed {

// The program behind every entry and edition, given main's argv (the program's name first):
// --help or --version printed before anything touches a terminal, or else the screens on the
// terminal that `open` gives (the entry's choice of the real one). The process's exit status.
using TerminalOpener = std::unique_ptr<Terminal> (*)();
int runCopyspeed(std::span<char* const> command_line, TerminalOpener open);

}  // namespace copyspeed
