#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "console/terminal.hpp"

namespace copyspeed {

// The program behind every entry and edition: --help or --version printed before anything
// touches a terminal, or else the screens on the terminal that `open` gives (the entry's choice
// of the real one). The process's exit status.
using TerminalOpener = std::unique_ptr<Terminal> (*)();
int runCopyspeed(std::span<const std::string_view> arguments, TerminalOpener open);

}  // namespace copyspeed
