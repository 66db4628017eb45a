#include "grade/solid_run.hpp"

namespace copyspeed {

SolidRun solidRun(std::string_view copy, std::string_view sent, const CommonRunIndex& sent_runs,
                  const CharacterWeights& weights) {
    const std::int32_t heaviest = sent_runs.heaviestRun(copy, weights);
    if (heaviest == 0) {
        return {};
    }
    SolidRun best{sent.size(), 0, heaviest};
    std::size_t rest = 0;  // where the rest of the copy starts
    while (sent_runs.heaviestRun(copy.substr(rest), weights) == heaviest) {
        std::size_t shortest = 1;
        std::size_t longest = copy.size() - rest;
        while (shortest < longest) {
            const std::size_t middle = shortest + (longest - shortest) / 2;
            if (sent_runs.heaviestRun(copy.substr(rest, middle), weights) == heaviest) {
                longest = middle;
            } else {
                shortest = middle + 1;
            }
        }
        const std::size_t end = rest + shortest;
        std::size_t from = end;
        std::int64_t weight = 0;
        while (weight < heaviest) {
            --from;
            weight += weights.at(static_cast<std::uint8_t>(copy[from]));
        }
        const std::string_view run = copy.substr(from, end - from);
        const std::size_t place = sent.find(run);
        if (place < best.from) {
            best.from = place;
            best.length = run.size();
        }
        rest = from + 1;
    }
    return best;
}

}  // namespace copyspeed
