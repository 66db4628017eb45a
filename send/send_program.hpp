#pragma once

#include <span>
#include <string_view>

namespace copyspeed {

// copyspeed-send with the arguments after its name, on the real standard streams and files;
// the exit status.
int runCopyspeedSend(std::span<const std::string_view> arguments);

}  // namespace copyspeed
