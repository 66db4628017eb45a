#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "grade/common_run.hpp"

namespace copyspeed {

// Where the heaviest run of consecutive characters that stands in both texts lies in the sent
// text: of all such runs the one that starts first there.
struct SolidRun {
    std::size_t from = 0;    // 0-based, in the sent text
    std::size_t length = 0;  // 0 when the texts share no run
    std::int64_t weight = 0;
    bool operator==(const SolidRun&) const = default;
};

// The run, for a copy whose every character weighs more than 0 (as a legal copy's do), with
// `sent_runs` the index of the sent text's runs.
SolidRun solidRun(std::string_view copy, const CommonRunIndex& sent_runs,
                  const CharacterWeights& weights);

}  // namespace copyspeed
