/*
 * Asks the index for the first heaviest shared run and turns one of weight 0 into the empty
 * SolidRun, whatever position came with it.
 */
#include "grade/solid_run.hpp"

namespace copyspeed {

SolidRun solidRun(std::string_view copy, const CommonRunIndex& sent_runs,
                  const CharacterWeights& weights) {
    const SharedRun run = sent_runs.firstHeaviestRun(copy, weights);
    if (run.weight == 0) {
        return {};
    }
    return {run.from, run.length, run.weight};
}

}  // namespace copyspeed
