#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace copyspeed {

// The most blocks a stripe holds, and so the padding of a job's arrays.
inline constexpr std::size_t MOST_LANES = 16;

// The whole table of Myers' and Hyyro's blocks for one text, a stripe of blocks at a time: the
// blocks of a stripe are the lanes of vector registers, on an anti-diagonal, so that lane j
// computes its block at column t - j in step t while the lane above hands it the horizontal
// difference at its bottom row a step later. The stripe reads the differences entering at its
// top row and leaves those at its bottom row in their place, for the next stripe below.
struct StripeJob {
    // The target's match masks, rows of blocks words, and MOST_LANES words more after them,
    // which the lanes below the last block read and never use.
    const std::uint64_t* masks = nullptr;
    // The rows of masks of the text's characters (row x blocks), in reverse order, with
    // MOST_LANES - 1 zeros (the all-clear row) at either end: column c at
    // rows_reversed[columns + MOST_LANES - 2 - c].
    const std::uint32_t* rows_reversed = nullptr;
    std::size_t columns = 0;  // the text's characters
    // For each column, the horizontal difference at the row above the stripe (+1 in plus, -1 in
    // minus, each 0 or 1), to be replaced with the one at its last row; MOST_LANES - 1 more
    // entries after the columns, which the stripe reads but never uses.
    std::uint64_t* plus = nullptr;
    std::uint64_t* minus = nullptr;
};

// One stripe: the blocks from `first` in its lanes up to lane `last_lane`, whose bottom row is
// left in the job; their last rows bit 63 but the last lane's, `last_bit`. The lanes below the
// last compute nothing of use.
using StripeFunction = void (*)(const StripeJob& job, std::size_t first, std::size_t last_lane,
                                unsigned last_bit);

struct StripeKernel {
    const char* name;
    std::size_t lanes;
    StripeFunction run;
};

// The instruction sets' kernels that this build has and this processor runs, the widest first:
// those the distance uses. None where the build has none, as the portable kernels take longer
// than the blocks one at a time.
std::span<const StripeKernel> stripeKernels();

// The portable kernels in plain C++, of 2, 4 and 8 lanes: any processor's, for the tests.
std::span<const StripeKernel> portableStripeKernels();

}  // namespace copyspeed
