#include "sending/sine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace copyspeed {
namespace {

// Within 2^-50 of the long double value: far closer than a sample's rounding needs, and a fault
// in an octant's symmetry or a term of a series is off by much more.
constexpr long double TOLERANCE = 1.0L / (std::int64_t{1} << 50);

long double fromQ62(std::int64_t value) {
    return std::ldexp(static_cast<long double>(value), -62);
}

void expectTurn(std::uint64_t k, std::uint64_t m) {
    const long double angle =
        2 * std::numbers::pi_v<long double> * static_cast<long double>(k % m) / m;
    EXPECT_LE(std::fabs(fromQ62(sineOfTurn(k, m)) - std::sin(angle)), TOLERANCE) << k << "/" << m;
    EXPECT_LE(std::fabs(fromQ62(cosineOfTurn(k, m)) - std::cos(angle)), TOLERANCE) << k << "/" << m;
}

TEST(SineTest, ExactAtTheOctantsEnds) {
    EXPECT_EQ(sineOfTurn(0, 48000), 0);
    EXPECT_EQ(cosineOfTurn(0, 48000), ONE_Q62);
    EXPECT_EQ(sineOfTurn(1, 4), ONE_Q62);
    EXPECT_EQ(sineOfTurn(2, 4), 0);
    EXPECT_EQ(sineOfTurn(3, 4), -ONE_Q62);
    EXPECT_EQ(cosineOfTurn(1, 2), -ONE_Q62);
    // 45 degrees, by the sine of one octant's end and the cosine of the next one's start.
    EXPECT_LE(std::abs(sineOfTurn(1, 8) - cosineOfTurn(1, 8)), 4);
}

TEST(SineTest, EveryOctantOfSmallTurns) {
    for (std::uint64_t m = 1; m <= 64; ++m) {
        for (std::uint64_t k = 0; k < 2 * m; ++k) {
            expectTurn(k, m);
        }
    }
}

TEST(SineTest, RandomTurnsOfLargeDivisions) {
    std::mt19937_64 random(29);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t m = 1 + (random() % (std::uint64_t{1} << 31));
        expectTurn(random() % (4 * m), m);
    }
}

}  // namespace
}  // namespace copyspeed
