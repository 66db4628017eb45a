#pragma once

#include <string_view>
#include <system_error>

namespace copyspeed {

// Why a named file that is neither a regular file nor a pipe (a terminal, a serial line, a
// device such as Windows' NUL) is not read: as empty it would pass for a copy, and reading it
// could wait for ever.
std::error_code notAFileError();

// Whether Windows takes the name for one of its devices, whatever folder it names and whatever
// extension follows: CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 (with the superscript
// digits too), CONIN$ and CONOUT$, in any case, with blanks before the extension and a colon at
// the end ignored; or any name in the device namespace (\\.\).
bool isWindowsDeviceName(std::string_view name);

}  // namespace copyspeed
