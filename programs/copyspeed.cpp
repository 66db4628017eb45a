// copyspeed: the screens on the platform's own terminal (the terminal or stream mode, Windows'
// console, or the web page's terminal, as the build links one backend).
#include <cstddef>
#include <span>

#include "backend/standard_terminal.hpp"
#include "command/file_access.hpp"
#include "flow/program.hpp"

int main(int argc, char** argv) {
    copyspeed::useBinaryStandardStreams();
    return copyspeed::runCopyspeed(std::span<char* const>(argv, static_cast<std::size_t>(argc)),
                                   copyspeed::openStandardTerminal);
}
