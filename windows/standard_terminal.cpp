/*
 * Chooses between the console and stream terminals by probing the process's standard handles.
 */
#include "backend/standard_terminal.hpp"

#include <windows.h>

#include "windows/console_mode.hpp"
#include "windows/stream_mode.hpp"

namespace copyspeed {

std::unique_ptr<Terminal> openStandardTerminal() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails on a file or pipe, so one redirected side selects streams.
    if (GetConsoleMode(input, &mode) != 0 && GetConsoleMode(output, &mode) != 0) {
        return openConsoleMode(input, output);
    }
    return openStreamMode(input, output);
}

}  // namespace copyspeed
