// copyspeed: the screens on the platform's own terminal (the terminal or stream mode, Windows'
// console, or the web page's terminal, as the build links one backend).
#include <string_view>
#include <vector>

#include "flow/program.hpp"
#include "terminal/standard_terminal.hpp"

int main(int argc, char** argv) {
    copyspeed::prepareStandardStreams();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return copyspeed::runCopyspeed(arguments, copyspeed::openStandardTerminal);
}
