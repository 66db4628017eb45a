#pragma once

#include <string>

namespace copyspeed {

// The shortest decimal that reads back to the same single, written as std::to_chars writes a
// float without a format: the fewest digits (the nearest of them on a tie), in plain or E
// notation, whichever is shorter (plain on a tie), a whole number in plain notation with all its
// digits. Finite values only. std::to_chars itself is not used because not every standard library
// that builds this program has it for floating point.
std::string shortestDecimal(float value);

}  // namespace copyspeed
