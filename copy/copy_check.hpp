#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "numbers/print_item.hpp"

namespace copyspeed {

// What the check shows of a copy without an illegal character.
inline constexpr std::string_view ALL_INPUT_LEGAL = "All input is legal.";

// The indexes (0-based) of the copy's characters that Morse cannot carry, in ascending order.
std::vector<std::size_t> illegalPositions(std::string_view copy);

// The report of the character at `index`, its position counted from 1:
// "The  5 th character is illegal.".
PrintLine illegalPositionLine(std::size_t index);

}  // namespace copyspeed
