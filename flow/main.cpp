#include "flow/driver.hpp"
#include "terminal/standard_terminal.hpp"

// The program takes no command line: every setting is typed on its screens.
int main() {
    const auto terminal = copyspeed::openStandardTerminal();
    return copyspeed::runProgram(*terminal);
}
