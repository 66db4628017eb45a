#pragma once

#include <cstdint>
#include <string_view>

#include "console/terminal.hpp"

namespace copyspeed {

// Writes all of `data` to `handle` (a HANDLE), through partial writes. False when the handle has
// gone away.
bool writeAll(void* handle, std::string_view data);

// The break request and the termination that the control handler recorded: the break request
// once, the termination on every call from the first on.
void takeControlEvents(Terminal::Input& input);

}  // namespace copyspeed
