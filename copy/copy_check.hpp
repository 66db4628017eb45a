#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace copyspeed {

// The indexes (0-based) of the copy's characters that Morse cannot carry, in ascending order.
std::vector<std::size_t> illegalPositions(std::string_view copy);

}  // namespace copyspeed
