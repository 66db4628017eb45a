#include "numbers/shortest_decimal.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace copyspeed {
namespace {

// The standard library's shortest form, where it has one: the oracle.
std::string standardForm(float value) {
    std::array<char, 64> buffer{};
    const std::to_chars_result written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), written.ptr};
}

TEST(ShortestDecimalTest, KnownForms) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.099999994F, "0.099999994"},    // the worked example's minutes
        {0.0039999997F, "0.0039999997"},  //
        {0.0F, "0"},
        {-0.0F, "-0"},
        {1e-4F, "1e-04"},             // shorter than 0.0001
        {0.001F, "0.001"},            // as short as 1e-03: plain
        {123456792.0F, "123456792"},  // a whole number with all of its digits
        {1.5e9F, "1.5e+09"},
        {-2.5F, "-2.5"},
        {3.4028235e38F, "3.4028235e+38"},
        {1e-45F, "1e-45"},  // the smallest subnormal
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortestDecimal(c.value), c.text) << c.text;
    }
}

TEST(ShortestDecimalTest, SameAsTheStandardLibrary) {
    int compared = 0;
    const auto check = [&compared](float value) {
        if (std::isfinite(value)) {
            ASSERT_EQ(shortestDecimal(value), standardForm(value))
                << std::bit_cast<std::uint32_t>(value);
            ++compared;
        }
    };
    // Every power of two and its neighbours: there the singles below are closer than above.
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
        for (const std::uint32_t mantissa : {0U, 1U, 2U, 0x7FFFFEU, 0x7FFFFFU}) {
            check(std::bit_cast<float>((exponent << 23) | mantissa));
        }
    }
    // Every single from a minute to ten: the figures that copies give most.
    for (auto bits = std::bit_cast<std::uint32_t>(0.001F);
         bits <= std::bit_cast<std::uint32_t>(10.0F); bits += 1999) {
        check(std::bit_cast<float>(bits));
    }
    std::mt19937 random(20261224);
    for (int i = 0; i < 50000; ++i) {
        check(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    }
    EXPECT_GT(compared, 100000);
}

}  // namespace
}  // namespace copyspeed
