#include <string>
#include <string_view>
#include <vector>

#include "command/file_access.hpp"
#include "send/send_program.hpp"

int main(int argc, char** argv) {
    // UTF-8 on every platform: Windows' command line is read as UTF-16.
    const std::vector<std::string> words = copyspeed::commandLineArguments(argc, argv);
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    return copyspeed::runCopyspeedSend(arguments);
}
