#pragma once

#include <cstddef>
#include <optional>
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

// The whole of `text` as one number item, with the value parseNumberItem gives it, and nothing
// else: blanks may stand around it, but no other character, and an "&" form must fit its 16 bits.
// None when `text` holds anything else, or no number.
std::optional<Extended> parseWholeNumber(std::string_view text);

// The text item at the start of an entered line: blanks, tabs and line feeds skipped, then either a
// quoted text or everything up to the first comma, trailing blanks kept.
std::string parseTextItem(std::string_view line);

}  // namespace copyspeed
