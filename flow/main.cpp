/*
 * Prepares the standard streams, then either prints the help or version text or opens the terminal
 * and runs the screens. A printed text gives status 0, or 1 when it could not be written in full;
 * a run gives the status from runProgram.
 */
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "flow/command_line.hpp"
#include "flow/driver.hpp"
#include "terminal/standard_terminal.hpp"
#include "terminal/stream_support.hpp"

namespace {

// --help and --version print before anything touches the terminal; a lost text is said.
int print(const std::string& text) {
    // The flush is tested too, because fwrite may only fill the buffer and a full disk then shows
    // at the flush.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        const std::string line = copyspeed::errorLine("write error", errno);
        std::fputs(line.c_str(), stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    copyspeed::prepareStandardStreams();
    // Leaves out the program's own name.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    switch (copyspeed::commandLineAction(arguments)) {
        case copyspeed::CommandLineAction::help:
            return print(copyspeed::programHelpText());
        case copyspeed::CommandLineAction::version:
            return print(copyspeed::programVersionText());
        case copyspeed::CommandLineAction::run:
            break;
    }
    const auto terminal = copyspeed::openStandardTerminal();
    return copyspeed::runProgram(*terminal);
}
