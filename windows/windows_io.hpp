#pragma once

#include <cstdint>
#include <string_view>

#include "console/terminal.hpp"

namespace copyspeed {

// The errno value that says what a Windows error code (GetLastError) means, so that messages
// read as on every other platform: a closed handle is EBADF, a full disk ENOSPC, a reader gone
// EPIPE; whatever else, EIO.
int errnoForWindowsError(std::uint32_t error);

// Writes all of `data` to `handle` (a HANDLE), through partial writes. 0 when all is written,
// else the errno value that says why not.
int writeAll(void* handle, std::string_view data);

// The break request and the termination that the control handler recorded: the break request
// once, the termination on every call from the first on.
void takeControlEvents(Terminal::Input& input);

}  // namespace copyspeed
