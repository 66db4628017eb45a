#include "console/posix_terminal.hpp"
#include "flow/driver.hpp"

int main() {
    const auto terminal = copyspeed::openStandardTerminal();
    copyspeed::runProgram(*terminal);
    return 0;
}
