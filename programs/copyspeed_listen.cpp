/*
 * Turns the command line into one command and acts on it: a text is printed, the line is refused,
 * or the recordings are heard. The run gets its recordings, its output and its complaints through
 * three callbacks, which are bound here to files and the standard streams.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "command/file_access.hpp"
#include "command/program_messages.hpp"
#include "listen/listen_options.hpp"
#include "listen/listen_run.hpp"
#include "listen/recording_file.hpp"

namespace {

constexpr std::string_view PROGRAM = "copyspeed-listen";

void writeOut(std::string_view text) {
    // The view need not end in a null byte, so its length is passed.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
    copyspeed::useBinaryStandardStreams();
    using copyspeed::ListenCommand;
    // Kept in a named vector because the views handed to the parser point into these strings.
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
            copyspeed::complain(PROGRAM, command.error);
            copyspeed::suggestHelp(PROGRAM);
            return 2;
        case ListenCommand::Action::listen:
            status = copyspeed::listenPile(
                command.options,
                [](const std::string& name) {
                    return copyspeed::openRecordingFile(name, copyspeed::STANDARD_INPUT);
                },
                writeOut, [](std::string_view message) { copyspeed::complain(PROGRAM, message); });
            break;
    }
    // A false result here replaces even a status of 0 from help, version or listenPile with 2.
    return copyspeed::finishStandardOutput(PROGRAM) ? status : 2;
}
