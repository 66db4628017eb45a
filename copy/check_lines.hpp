#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lines/print_item.hpp"

namespace copyspeed {

// What the check shows of a copy without an illegal character.
inline constexpr std::string_view ALL_INPUT_LEGAL = "All input is legal.";

// The report of the character at `index`, its position counted from 1:
// "The  5 th character is illegal.".
PrintLine illegalPositionLine(std::size_t index);

// What is shown of a copy that would pass COPY_LIMIT: "Copy has exceeded 2000 chars. Abend.".
std::string copyTooLongLine();

}  // namespace copyspeed
