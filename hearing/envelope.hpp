#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace copyspeed {

// The amplitude of the tone over time, one value every `step` samples of the recording.
struct Envelope {
    std::vector<float> levels;
    std::int32_t step = 1;
};

// The tone's envelope: the recording mixed down to 0 Hz at the tone, then two moving averages of
// `smoothing` samples in a row (a triangular low-pass, narrow around the tone), and the magnitude
// of what remains. The filter is linear and symmetric, so a keyed element's rising and falling
// edges come out as mirror images of each other and a level crossed on both sides times every
// element with the same offset.
Envelope followEnvelope(std::span<const float> samples, std::int32_t rate, double tone_hz,
                        std::int32_t smoothing);

}  // namespace copyspeed
