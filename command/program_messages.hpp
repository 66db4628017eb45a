#pragma once

#include <string_view>

namespace copyspeed {

// The family's messages on standard error, each a line "PROGRAM: MESSAGE" as coreutils writes
// them.

// "PROGRAM: MESSAGE" on standard error, after everything written to standard output so far, so
// that a terminal shows both in order.
void complain(std::string_view program, std::string_view message);

// "Try 'PROGRAM --help' for more information." on standard error: the line after a usage error.
void suggestHelp(std::string_view program);

// Standard output flushed at the end of a run: false, said as "PROGRAM: write error: REASON",
// when it or any earlier write to it failed.
bool finishStandardOutput(std::string_view program);

}  // namespace copyspeed
