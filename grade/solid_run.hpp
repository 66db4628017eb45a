#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "grade/common_run.hpp"

namespace copyspeed {

// Where the heaviest run of consecutive characters that stands in both texts lies in the sent
// text: of all such runs the one that starts first there, taken as far as it goes.
struct SolidRun {
    std::size_t from = 0;    // 0-based, in the sent text
    std::size_t length = 0;  // 0 when the texts share no run of any weight
    std::int64_t weight = 0;
    bool operator==(const SolidRun&) const = default;
};

// The run, from the matching statistics of the sent text against the copy (Chang and Lawler): for
// every place of the sent text, the longest run ending there that stands in the copy, walked on the
// copy's suffix automaton (Blumer et al.). A heaviest run lies inside one of those longest runs and
// weighs as much, weights being never negative, so the first of them to start is the run.
SolidRun solidRun(std::string_view copy, std::string_view sent, const CharacterWeights& weights);

}  // namespace copyspeed
