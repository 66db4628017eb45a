#pragma once

#include <cstdint>

#include "console/text_console.hpp"
#include "copy/copy_state.hpp"

namespace copyspeed {

enum class CopyEntryOutcome : std::uint8_t { confirmed, abandoned };

// Takes the copy line by line until a line of one "*", then asks for confirmation; entry starts
// again until the copy is confirmed. Abandoned when a line would take the copy past COPY_LIMIT.
CopyEntryOutcome enterCopy(TextConsole& console, CopyText& copy_text, CopyCells& copy_cells);

}  // namespace copyspeed
