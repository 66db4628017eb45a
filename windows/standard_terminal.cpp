#include "backend/standard_terminal.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "windows/console_mode.hpp"
#include "windows/stream_mode.hpp"

namespace copyspeed {

// Text mode would write CR LF for every line feed and end input at a Ctrl+Z byte.
void prepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::unique_ptr<Terminal> openStandardTerminal() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode) != 0 && GetConsoleMode(output, &mode) != 0) {
        return openConsoleMode(input, output);
    }
    return openStreamMode(input, output);
}

}  // namespace copyspeed
