/*
 * Writes the program's messages to standard error, each built whole and written in one call, and
 * reports at the end whether standard output was written.
 */
#include "command/program_messages.hpp"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace copyspeed {
namespace {

void writeError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

void complain(std::string_view program, std::string_view message) {
    std::fflush(stdout);
    std::string line(program);
    line += ": ";
    line += message;
    line += '\n';
    writeError(line);
}

void suggestHelp(std::string_view program) {
    std::string line = "Try '";
    line += program;
    line += " --help' for more information.\n";
    writeError(line);
}

bool finishStandardOutput(std::string_view program) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        // The reason is taken from errno before complain() runs, whose own flush could change it.
        complain(program, "write error: " + std::generic_category().message(errno));
        return false;
    }
    return true;
}

}  // namespace copyspeed
