#include <string>
#include <string_view>
#include <vector>

#include "command/file_access.hpp"
#include "send/send_program.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = copyspeed::commandLineArguments(argc, argv);
    return copyspeed::runCopyspeedSend(
        std::vector<std::string_view>(arguments.begin(), arguments.end()));
}
