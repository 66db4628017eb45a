// copyspeed under node, always in stream mode: `node copyspeed-stream.js < keys`, the wasm build
// held to the native program's screens.
#include <string_view>
#include <vector>

#include "flow/program.hpp"
#include "web/node_stream_mode.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return copyspeed::runCopyspeed(arguments, copyspeed::openNodeStreamMode);
}
