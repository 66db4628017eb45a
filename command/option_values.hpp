#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "numbers/extended.hpp"

namespace copyspeed {

// An option's value as a number entry: the codes the line editor would hold, typed key by key,
// read as one number and nothing else. None when it is no number, holds anything after the
// number, or is longer than the line editor takes, so that no value is silently read shorter.
std::optional<Extended> numberValue(std::string_view value);

// A whole number from 0 to `largest` in decimal digits, blanks around it allowed; none for
// anything else.
std::optional<std::int32_t> wholeNumber(std::string_view value, std::int32_t largest);

}  // namespace copyspeed
