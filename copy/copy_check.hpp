#pragma once

#include <cstdint>

#include "console/text_console.hpp"
#include "copy/copy_state.hpp"
#include "copy/legal_characters.hpp"

namespace copyspeed {

enum class CopyCheckOutcome : std::uint8_t { legal, illegal };

// Splits the copy into its cells and reports every position whose character is not legal.
// Legal: "All input is legal." stands on row 9 and the cursor at the start of row 10.
CopyCheckOutcome checkCopy(TextConsole& console, const CopyText& copy_text, CopyCells& copy_cells,
                           std::int16_t& copy_length, const LegalCharacterList& legal);

}  // namespace copyspeed
