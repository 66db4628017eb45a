#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace copyspeed {

// Takes the next samples of a recording; false when no more are wanted.
using SampleSink = std::function<bool(std::span<const float>)>;

// A recording of one channel (full scale -1 to 1) that can be played from its start as often as
// the hearing asks, so that a long one is heard in passes rather than held in memory. `play`
// gives the samples in order, in blocks of any size, until the sink wants no more or all `count`
// are given; false when the recording could not be read. A play that gives other samples than
// the first gave (a file that changed while it was heard) is caught by its count.
struct Samples {
    std::function<bool(const SampleSink&)> play;
    std::uint64_t count = 0;
    std::int32_t rate = 0;
};

// Samples held in memory, played from there (the span must outlive the result).
Samples samplesInMemory(std::span<const float> samples, std::int32_t rate);

// Plays the first `length` samples (or fewer, at the end): false when the recording could not
// be read or gave fewer than it should have.
bool playFirst(const Samples& samples, std::uint64_t length,
               const std::function<void(std::span<const float>, std::uint64_t start)>& take);

}  // namespace copyspeed
