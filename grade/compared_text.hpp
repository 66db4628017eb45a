#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "grade/common_run.hpp"

namespace copyspeed {

// The characters a copy is graded on: all but the blank and the Tab, the letters a to z as A to Z
// (a Morse letter has no case). Word gaps and line breaks are not graded.
std::string comparedCharacters(std::string_view text);

// What each compared character adds to a run of solid copy: a letter 1, a digit or a mark 2, as
// the apparent speed counts them; anything else 0.
const CharacterWeights& solidWeights();

}  // namespace copyspeed
