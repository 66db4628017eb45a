#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "command/file_access.hpp"
#include "listen/listen_options.hpp"
#include "listen/listen_run.hpp"
#include "listen/recording_file.hpp"

namespace {

constexpr std::string_view PROGRAM = "copyspeed-listen";

void writeOut(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void complain(std::string_view message) {
    std::fflush(stdout);
    std::string line(PROGRAM);
    line += ": ";
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
    copyspeed::useBinaryStandardStreams();
    using copyspeed::ListenCommand;
    const std::vector<std::string> arguments = copyspeed::commandLineArguments(argc, argv);
    const ListenCommand command = copyspeed::parseListenCommandLine(
        std::vector<std::string_view>(arguments.begin(), arguments.end()));
    int status = 0;
    switch (command.action) {
        case ListenCommand::Action::help:
            writeOut(copyspeed::listenHelpText());
            break;
        case ListenCommand::Action::version:
            writeOut(copyspeed::listenVersionText());
            break;
        case ListenCommand::Action::usage_error:
            complain(command.error);
            std::fputs("Try 'copyspeed-listen --help' for more information.\n", stderr);
            return 2;
        case ListenCommand::Action::listen:
            status = copyspeed::listenPile(
                command.options,
                [](const std::string& name) {
                    return copyspeed::openRecordingFile(name, copyspeed::STANDARD_INPUT);
                },
                writeOut, complain);
            break;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        complain("write error: " + std::generic_category().message(errno));
        return 2;
    }
    return status;
}
