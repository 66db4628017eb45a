#pragma once

#include <cstdint>
#include <string_view>

#include "console/text_console.hpp"

namespace copyspeed {

enum class CopyCheckOutcome : std::uint8_t { legal, illegal };

// The CheckScreen: one report line per illegal position, then the copy and a wait for Enter.
// Legal: "All input is legal." stands on row 9 and the cursor at the start of row 10.
CopyCheckOutcome checkCopy(TextConsole& console, std::string_view copy);

}  // namespace copyspeed
