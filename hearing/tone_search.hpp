#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "hearing/keying.hpp"
#include "hearing/samples.hpp"

namespace copyspeed {

inline constexpr double TONE_MIN_HZ = 100.0;
inline constexpr double TONE_MAX_HZ = 4000.0;

struct ToneSearch {
    bool read = true;  // false when the recording could not be read
    std::optional<double> tone_hz;
};

// The frequency of the strongest steady tone from 100 to 4000 Hz (below half the rate), or none
// when no frequency stands clearly above the rest of the band.
//
// A narrow-band search of its own (Goertzel's algorithm at each frequency of a grid, on
// Hann-windowed blocks spread over the recording, their powers summed): a coarse pass over the
// whole band on 25 ms blocks, then a pass at 1 Hz steps around its peak on 200 ms blocks, the
// peak refined by a parabola through its neighbours. It needs no FFT library, so every edition
// finds the same tone by the same arithmetic, and the number of blocks is bounded, so the cost
// does not grow with the recording; the blocks are taken in one play of it.
ToneSearch findTone(const Samples& samples);

// The tone measured on its marks: within each mark the signal mixed down at `tone_hz` turns by
// the frequency error from one 5 ms segment to the next, and the mean turn over all pairs of
// segments (the pulse-pair estimator) gives it. A keyer that starts every element at a new phase
// moves no block's peak then, as it can in a spectrum. One play, up to the last mark; none when
// the recording could not be read.
std::optional<double> refineTone(const Samples& samples, double tone_hz,
                                 std::span<const Mark> marks);

}  // namespace copyspeed
