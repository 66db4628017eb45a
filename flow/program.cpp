/*
 * Chooses between printing a text and running the screens, and turns either into the exit status.
 * A printed text gives 0, or 1 when it could not be written; a run gives what runProgram returns.
 */
#include "flow/program.hpp"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "flow/command_line.hpp"
#include "flow/driver.hpp"

namespace copyspeed {
namespace {

// A lost text is said.
int print(const std::string& text) {
    // fwrite may only fill the buffer, so the flush is what brings out a failed write while the
    // status can still tell of it.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        const std::string line = errorLine("write error", errno);
        std::fputs(line.c_str(), stderr);
        return 1;
    }
    return 0;
}

}  // namespace

int runCopyspeed(std::span<char* const> command_line, TerminalOpener open) {
    // An empty span has no program name to skip, and begin() + 1 would pass its end.
    const std::vector<std::string_view> arguments(
        command_line.begin() + (command_line.empty() ? 0 : 1), command_line.end());
    switch (commandLineAction(arguments)) {
        case CommandLineAction::help:
            return print(programHelpText());
        case CommandLineAction::version:
            return print(programVersionText());
        case CommandLineAction::run:
            break;
    }
    const auto terminal = open();
    return runProgram(*terminal);
}

}  // namespace copyspeed
