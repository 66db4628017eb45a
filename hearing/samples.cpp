/*
 * Feeds recordings to a sink in blocks, from memory or through any `play`, and checks that a
 * wanted prefix arrived.
 */
#include "hearing/samples.hpp"

#include <algorithm>

namespace copyspeed {

Samples samplesInMemory(std::span<const float> samples, std::int32_t rate) {
    return {[samples](const SampleSink& sink) {
                constexpr std::size_t BLOCK = std::size_t{1} << 16;
                for (std::size_t start = 0; start < samples.size(); start += BLOCK) {
                    if (!sink(samples.subspan(start, std::min(BLOCK, samples.size() - start)))) {
                        break;
                    }
                }
                // A sink that stops early is no read failure.
                return true;
            },
            samples.size(), rate};
}

bool playFirst(const Samples& samples, std::uint64_t length,
               const std::function<void(std::span<const float>, std::uint64_t start)>& take) {
    length = std::min(length, samples.count);
    std::uint64_t given = 0;
    const bool played = samples.play([&](std::span<const float> block) {
        // `given` counts whole blocks and may pass `length`; the subtraction cannot wrap as long
        // as play stops once the sink returns false.
        const auto part =
            static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), length - given));
        if (part > 0) {
            take(block.first(part), given);
        }
        given += block.size();
        return given < length;
    });
    // Only a full play must match exactly: with `count` 100, blocks of 60 and 60 fail at `length`
    // 100 but pass at 80.
    return played && given >= length && (length < samples.count || given == samples.count);
}

}  // namespace copyspeed
