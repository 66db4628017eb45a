#include "terminal/standard_terminal.hpp"

#include <windows.h>

#include "windows/stream_mode.hpp"

namespace copyspeed {

std::unique_ptr<Terminal> openStandardTerminal() {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    return openStreamMode(input, output);
}

}  // namespace copyspeed
