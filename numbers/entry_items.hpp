#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "numbers/extended.hpp"

namespace copyspeed {

// The longest entry: the line editor takes no more characters.
inline constexpr std::size_t LINE_LIMIT = 255;

// The number item at the start of an entered line: blanks, tabs and line feeds skipped, an optional
// sign, digits with an optional point, an optional exponent (E, e, D or d), or one of the "&" forms
// read as a 16-bit two's complement integer. Anything that is no number gives 0.
Extended parseNumberItem(std::string_view line);

// The text item at the start of an entered line: blanks, tabs and line feeds skipped, then either a
// quoted text or everything up to the first comma, trailing blanks kept.
std::string parseTextItem(std::string_view line);

}  // namespace copyspeed
