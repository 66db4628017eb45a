#include <string_view>
#include <vector>

#include "send/send_program.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return copyspeed::runCopyspeedSend(arguments);
}
