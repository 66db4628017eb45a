#pragma once

#include <cstdint>

namespace copyspeed {

// Fixed point with 62 fraction bits: ONE_Q62 stands for 1.
inline constexpr std::int64_t ONE_Q62 = std::int64_t{1} << 62;

// sin(2 pi k / m) and cos(2 pi k / m) for m from 1 to 2^31, in Q62, within a few units of the
// last place: computed in integers alone (an octant's angle, then its Taylor series by Horner's
// rule), so that every platform gives the same bits.
std::int64_t sineOfTurn(std::uint64_t k, std::uint64_t m);
std::int64_t cosineOfTurn(std::uint64_t k, std::uint64_t m);

}  // namespace copyspeed
