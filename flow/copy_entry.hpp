#pragma once

#include <cstdint>

#include "console/text_console.hpp"
#include "copy/copy_text.hpp"

namespace copyspeed {

enum class CopyEntryOutcome : std::uint8_t { confirmed, abandoned };

// The CopyEntryScreen, line by line until a line of one "*", then the VerifyScreen; entry starts
// again, with an empty copy, until the copy is confirmed. Abandoned, after the OverflowScreen,
// when a line would take the copy past COPY_LIMIT.
CopyEntryOutcome enterCopy(TextConsole& console, CopyText& copy);

}  // namespace copyspeed
