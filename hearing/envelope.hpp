#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "hearing/samples.hpp"

namespace copyspeed {

// Takes the next levels of an envelope.
using LevelSink = std::function<void(std::span<const float>)>;

// The amplitude of the tone over time, one level every `step` samples of the recording, played
// from the first level as often as asked: `play` gives all `count` levels in order, or false when
// the recording could not be read again as it was.
struct Envelope {
    std::function<bool(const LevelSink&)> play;
    std::uint64_t count = 0;
    std::int32_t step = 1;
    bool held = false;  // the levels are kept in memory, so that a play costs little
};

// The tone's envelope over the first `length` samples: the recording mixed down to 0 Hz at the
// tone, then two moving averages of `smoothing` samples in a row (a triangular low-pass, narrow
// around the tone), and the magnitude of what remains. The filter is linear and symmetric, so a
// keyed element's rising and falling edges come out as mirror images of each other and a level
// crossed on both sides times every element with the same offset.
//
// An envelope of at most `held` levels is made once and kept; a longer one is made again from
// the recording at each play, so that memory does not grow with the recording.
Envelope followEnvelope(const Samples& samples, std::uint64_t length, double tone_hz,
                        std::int32_t smoothing, std::uint64_t held);

}  // namespace copyspeed
