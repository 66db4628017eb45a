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
// `sent_runs` the index of the sent text's runs. Then no heaviest run holds another, so they end
// in the copy in the order they start there: each in turn is the end of the shortest rest of the
// copy that holds one, found by halving, and its start is found by weighing back from there. The
// first place in the sent text of any of them is the run's.
SolidRun solidRun(std::string_view copy, std::string_view sent, const CommonRunIndex& sent_runs,
                  const CharacterWeights& weights);

}  // namespace copyspeed
