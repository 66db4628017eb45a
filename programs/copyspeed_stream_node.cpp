// copyspeed under node, always in stream mode: `node copyspeed-stream.js < keys`, the wasm build
// held to the native program's screens.
#include <cstddef>
#include <span>

#include "flow/program.hpp"
#include "web/node_stream_mode.hpp"

int main(int argc, char** argv) {
    return copyspeed::runCopyspeed(std::span<char* const>(argv, static_cast<std::size_t>(argc)),
                                   copyspeed::openNodeStreamMode);
}
