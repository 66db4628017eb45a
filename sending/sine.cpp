#include "sending/sine.hpp"

namespace copyspeed {
namespace {

__extension__ using U128 = unsigned __int128;
__extension__ using I128 = __int128;

constexpr int FRACTION_BITS = 62;
// pi / 4 in Q62, rounded to nearest (pi = 3.243F6A8885A308D313... in hexadecimal).
constexpr std::uint64_t QUARTER_PI_Q62 = 0x3243F6A8885A308DULL;

// x * y in Q62, rounded to nearest.
std::int64_t multiply(std::int64_t x, std::int64_t y) {
    const I128 product = I128{x} * y;
    return static_cast<std::int64_t>((product + (I128{1} << (FRACTION_BITS - 1))) >> FRACTION_BITS);
}

// Taylor series on [0, pi/4] by Horner's rule: the first term left out is below 2^-62 there.
// sin x = x (1 - x^2/(2*3) (1 - x^2/(4*5) (1 - ...)))
std::int64_t sinOfOctant(std::int64_t x) {
    const std::int64_t x2 = multiply(x, x);
    std::int64_t sum = ONE_Q62;
    for (std::int64_t k = 18; k >= 2; k -= 2) {
        sum = ONE_Q62 - (multiply(x2, sum) / (k * (k + 1)));
    }
    return multiply(x, sum);
}

// cos x = 1 - x^2/(1*2) (1 - x^2/(3*4) (1 - ...))
std::int64_t cosOfOctant(std::int64_t x) {
    const std::int64_t x2 = multiply(x, x);
    std::int64_t sum = ONE_Q62;
    for (std::int64_t k = 19; k >= 1; k -= 2) {
        sum = ONE_Q62 - (multiply(x2, sum) / (k * (k + 1)));
    }
    return sum;
}

// (r / m) * pi/4 in Q62, for r from 0 to m.
std::int64_t octantAngle(std::uint64_t r, std::uint64_t m) {
    const U128 product = U128{r} * QUARTER_PI_Q62;
    return static_cast<std::int64_t>((product + (m / 2)) / m);
}

}  // namespace

std::int64_t sineOfTurn(std::uint64_t k, std::uint64_t m) {
    // The turn k / m as octant q and the fraction r / m of the next one; by the octant's symmetry
    // the angle then lies in [0, pi/4] from the octant's start (phi) or from its end (psi).
    const std::uint64_t eighths = (k % m) * 8;
    const std::uint64_t q = eighths / m;
    const std::uint64_t r = eighths - (q * m);
    const std::int64_t phi = octantAngle(r, m);
    const std::int64_t psi = octantAngle(m - r, m);
    switch (q) {
        case 0:
            return sinOfOctant(phi);
        case 1:
            return cosOfOctant(psi);
        case 2:
            return cosOfOctant(phi);
        case 3:
            return sinOfOctant(psi);
        case 4:
            return -sinOfOctant(phi);
        case 5:
            return -cosOfOctant(psi);
        case 6:
            return -cosOfOctant(phi);
        default:
            return -sinOfOctant(psi);
    }
}

std::int64_t cosineOfTurn(std::uint64_t k, std::uint64_t m) {
    // cos t = sin(t + pi/2): a quarter turn more, in quarters of the turn.
    return sineOfTurn((4 * (k % m)) + m, 4 * m);
}

}  // namespace copyspeed
