#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "grade/stripes.hpp"

namespace copyspeed {

// The stripe of a StripeJob on REGISTERS registers of any kind of lanes, one after the other in
// the stripe. `Lanes` holds Lanes::COUNT 64-bit words with the bitwise operators, + (each lane
// apart), << and:
//   Lanes::all(x)                 every lane x
//   Lanes::loaded(words)          lane j words[j]
//   Lanes::shiftedIn(v, from)     the last lane of `from` in lane 0, lane j - 1 of v in lane j
//   Lanes::gathered(masks, rows, offsets)  lane j masks[rows[j] + offsets[j]]
//   v.rightBy(bits)               each lane shifted right by its own count
//   v.lane(j)                     lane j
// The steps are those of advance() in edit_distance.cpp (Myers 1999, Hyyro 2003), each lane a
// block. Two registers or more give the processor independent steps to overlap: each waits for
// the one above only by a step.
template <class Lanes, std::size_t REGISTERS>
void runStripe(const StripeJob& job, std::size_t first, std::size_t last_lane, unsigned last_bit) {
    constexpr std::size_t COUNT = Lanes::COUNT;
    constexpr std::size_t LANES = COUNT * REGISTERS;
    constexpr unsigned WORD_LAST_BIT = 63;
    static_assert(LANES <= MOST_LANES);
    const Lanes one = Lanes::all(1);
    std::array<std::uint64_t, LANES> words{};
    std::array<Lanes, REGISTERS> offsets{};
    std::array<Lanes, REGISTERS> last_rows{};
    for (std::size_t j = 0; j < LANES; ++j) {
        words.at(j) = first + j;
    }
    for (std::size_t r = 0; r < REGISTERS; ++r) {
        offsets.at(r) = Lanes::loaded(&words.at(r * COUNT));
    }
    for (std::size_t j = 0; j < LANES; ++j) {
        words.at(j) = j == last_lane ? last_bit : WORD_LAST_BIT;
    }
    for (std::size_t r = 0; r < REGISTERS; ++r) {
        last_rows.at(r) = Lanes::loaded(&words.at(r * COUNT));
    }
    // Column 0: every vertical difference +1. A lane whose column has not begun reads the
    // all-clear row and 0 from the lane above, which leaves these as they are.
    std::array<Lanes, REGISTERS> plus{};
    std::array<Lanes, REGISTERS> minus{};
    std::array<Lanes, REGISTERS> out_plus{};
    std::array<Lanes, REGISTERS> out_minus{};
    plus.fill(Lanes::all(~std::uint64_t{0}));
    minus.fill(Lanes::all(0));
    out_plus.fill(Lanes::all(0));
    out_minus.fill(Lanes::all(0));
    const std::size_t last_register = last_lane / COUNT;
    const std::size_t last_in_register = last_lane % COUNT;
    const std::size_t steps = job.columns + last_lane;
    for (std::size_t step = 0; step < steps; ++step) {
        // Lane j's column is step - j: its row of masks lies j further in the reversed rows.
        const std::uint32_t* rows = job.rows_reversed + (job.columns + MOST_LANES - 2 - step);
        // The differences entering each lane's top: the stripe's input in lane 0, the bottom
        // row of the lane above, from the step before, in the others.
        Lanes from_plus = Lanes::all(job.plus[step]);
        Lanes from_minus = Lanes::all(job.minus[step]);
        for (std::size_t r = 0; r < REGISTERS; ++r) {
            const Lanes in_plus = Lanes::shiftedIn(out_plus.at(r), from_plus);
            const Lanes in_minus = Lanes::shiftedIn(out_minus.at(r), from_minus);
            from_plus = out_plus.at(r);
            from_minus = out_minus.at(r);
            Lanes match = Lanes::gathered(job.masks, rows + (r * COUNT), offsets.at(r));
            // Xv = Eq | Mv; Eq |= Mh in; Xh = (((Eq & Pv) + Pv) ^ Pv) | Eq.
            const Lanes vertical_x = match | minus.at(r);
            match = match | in_minus;
            const Lanes horizontal_x = (((match & plus.at(r)) + plus.at(r)) ^ plus.at(r)) | match;
            // Ph = Mv | ~(Xh | Pv), Mh = Pv & Xh, read at each block's last row.
            Lanes horizontal_plus = minus.at(r) | ~(horizontal_x | plus.at(r));
            Lanes horizontal_minus = plus.at(r) & horizontal_x;
            out_plus.at(r) = horizontal_plus.rightBy(last_rows.at(r)) & one;
            out_minus.at(r) = horizontal_minus.rightBy(last_rows.at(r)) & one;
            // Shifted one row down with the difference entering at the top; Pv, Mv of the
            // next column.
            horizontal_plus = (horizontal_plus << 1U) | in_plus;
            horizontal_minus = (horizontal_minus << 1U) | in_minus;
            plus.at(r) = horizontal_minus | ~(vertical_x | horizontal_plus);
            minus.at(r) = horizontal_plus & vertical_x;
        }
        // The last lane's column, step - last_lane, is done: its input is no longer read. The
        // register is picked by constant indexes, which keep the registers out of memory.
        if (step >= last_lane) {
            for (std::size_t r = 0; r < REGISTERS; ++r) {
                if (r == last_register) {
                    job.plus[step - last_lane] = out_plus.at(r).lane(last_in_register);
                    job.minus[step - last_lane] = out_minus.at(r).lane(last_in_register);
                }
            }
        }
    }
}

}  // namespace copyspeed
