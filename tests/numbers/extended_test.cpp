/*
 * Holds the 64-bit binary arithmetic of Extended to exact results. A nonzero value is a sign, a
 * significand with its top bit set and a power of two, so there is just one form to expect.
 * Conversions from double, integer and decimal make the operands, the operators work on them, and
 * toFloat, the integer roundings and decimalDigits bring the results back out. A step that cannot
 * be exact rounds once, to nearest with ties to even, so many cases sit on a tie or right beside
 * it.
 */
#include "numbers/extended.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace copyspeed {

// GoogleTest finds this through the namespace of its argument, so it stays outside the unnamed
// namespace below, where that search does not look. std::hex stays set on the stream, hence the
// return to decimal before the exponent: 1.0 shows as +0x8000000000000000 * 2^-63.
void PrintTo(const Extended& value, std::ostream* out) {
    *out << (value.negative ? "-" : "+") << "0x" << std::hex << value.significand << std::dec
         << " * 2^" << value.exponent;
}

namespace {

// The top bit of a significand, itself 2^63. A power 2^n is therefore {TOP, n - 63}: one half has
// exponent -64.
constexpr std::uint64_t TOP = std::uint64_t{1} << 63;

std::string digitString(const DecimalDigits& decimal) {
    std::string text;
    for (const std::uint8_t digit : decimal.digits) {
        text += static_cast<char>('0' + digit);
    }
    return text;
}

// 0.1f is widened to double without loss, so its 24 bits 0xCCCCCD stand at the top with zeros
// below. Even the smallest subnormal, 2^-1074, is normalized: 2^63 * 2^-1137.
TEST(ExtendedConversion, DoublesAreTakenExactlyAndGiveTheSameDoubleBack) {
    struct Case {
        double value;
        Extended expected;
    };
    const std::vector<Case> cases = {
        {1.0, {false, TOP, -63}},
        {-0.5, {true, TOP, -64}},
        {0.0, {false, 0, 0}},
        {-0.0, {true, 0, 0}},
        {double(0.1f), {false, 0xCCCCCD0000000000, -67}},
        {std::numeric_limits<double>::denorm_min(), {false, TOP, -1137}},
        {std::numeric_limits<double>::max(), {false, 0xFFFFFFFFFFFFF800, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Extended value = extendedFromDouble(c.value);
        EXPECT_EQ(value, c.expected);
        // Bits are compared because -0.0 == 0.0 holds for doubles and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(toDouble(value)),
                  std::bit_cast<std::uint64_t>(c.value));
    }
}

// The magnitude moves up until its top bit is bit 63, and the exponent makes up for it: 50 has six
// bits, moves by 58 and gets exponent -58. The smallest int64 has the magnitude 2^63, which no
// int64 holds, so negating it as a signed number would overflow.
TEST(ExtendedConversion, IntegersAreTakenExactly) {
    struct Case {
        std::int64_t value;
        Extended expected;
    };
    const std::vector<Case> cases = {
        {0, {false, 0, 0}},
        {50, {false, 0xC800000000000000, -58}},
        {-1, {true, TOP, -63}},
        {std::numeric_limits<std::int64_t>::min(), {true, TOP, 0}},
        {std::numeric_limits<std::int64_t>::max(), {false, 0xFFFFFFFFFFFFFFFE, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(extendedFromInt(c.value), c.expected);
    }
}

// A product must be rounded from all of its up to 128 bits. (2^64-1)^2 is (2^64-2) * 2^64 + 1, and
// the lone 1 is far below half a unit, so it is dropped. A zero result still takes its sign from
// both operands: 0*-3 is -0.
TEST(ExtendedArithmetic, ProductsAndQuotientsAreRoundedOnceToNearestEven) {
    struct Case {
        const char* name;
        Extended result;
        Extended expected;
    };
    const Extended three = extendedFromInt(3);
    const std::vector<Case> cases = {
        // 3 + 1.5 units in the last place: the tie goes up to the even neighbour.
        {"(1+2^-63)*3", Extended{false, TOP + 1, -63} * three, {false, 0xC000000000000002, -62}},
        // 3 + 4.5 units: the tie goes down to the even neighbour.
        {"(1+3*2^-63)*3", Extended{false, TOP + 3, -63} * three, {false, 0xC000000000000004, -62}},
        {"(2^64-1)^2",
         Extended{false, ~std::uint64_t{0}, 0} * Extended{false, ~std::uint64_t{0}, 0},
         {false, 0xFFFFFFFFFFFFFFFE, 64}},
        {"-2*3", extendedFromInt(-2) * three, extendedFromInt(-6)},
        {"0*-3", extendedFromInt(0) * -three, {true, 0, 0}},
        {"1/3", extendedFromInt(1) / three, {false, 0xAAAAAAAAAAAAAAAB, -65}},
        {"2/3", extendedFromInt(2) / three, {false, 0xAAAAAAAAAAAAAAAB, -64}},
        {"-7/3", extendedFromInt(-7) / three, {true, 0x9555555555555555, -62}},
        {"1/10", extendedFromInt(1) / extendedFromInt(10), {false, 0xCCCCCCCCCCCCCCCD, -67}},
        {"60/1000", extendedFromInt(60) / extendedFromInt(1000), {false, 0xF5C28F5C28F5C28F, -68}},
        {"6/-2", extendedFromInt(6) / extendedFromInt(-2), extendedFromInt(-3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
}

// seconds_per_bit = 60 / (effective_speed * bits_per_word), copy_minutes = (bit_count *
// seconds_per_bit) / 60, each stored as a single.
TEST(ExtendedArithmetic, CopyMinutesOfPARISPARISIsTheSingleJustBelowOneTenth) {
    const Extended effective_speed = extendedFromDouble(20.0f);
    // 20 * 50 is exactly 1000, and 60/1000 has the significand 0xF5C28F5C28F5C28F. A single keeps
    // its top 24 bits, and the rest is under half a unit, which leaves 16106127 * 2^-28.
    const float seconds_per_bit =
        toFloat(extendedFromInt(60) / (effective_speed * extendedFromInt(50)));
    EXPECT_EQ(seconds_per_bit, 0.0599999986588954925537109375f);

    // 100 * 16106127 / 60 is 26843545 with nothing left over, so neither step rounds here.
    const Extended unrounded =
        extendedFromInt(100) * extendedFromDouble(seconds_per_bit) / extendedFromInt(60);
    // 26843545 * 2^-28: 25 significant bits, halfway between two singles.
    EXPECT_EQ(unrounded, (Extended{false, 0xCCCCCC8000000000, -67}));
    // At the scale of a single this is 13421772.5 * 2^-27, and the tie goes to the even 13421772.
    // Rounding ties up would give the single of 0.1.
    EXPECT_EQ(toFloat(unrounded), 0.0999999940395355224609375f);
}

TEST(ExtendedArithmetic, KeyerSpeedTimesTheRatioPromptExampleIsExactly58) {
    // As a single the ratio is 16217976 * 2^-24, and 60 times that is 58 + 2^-19. Singles near 58
    // are 2^-18 apart, so the product lies halfway to the next one and goes to the even 58.
    const Extended product = extendedFromInt(60) * extendedFromDouble(0.96666667f);
    EXPECT_NE(compare(product, extendedFromInt(58)), 0);  // a tie, not 58 itself
    EXPECT_EQ(toFloat(product), 58.0f);
}

// For normal singles the low 40 bits decide, and 0x8000000000 there is a tie. Below 2^-126 the
// unit stays at 2^-149, and the value must be rounded at that place directly: taking TOP + 1 with
// exponent -213 to 24 bits first would lose its last bit, leave the tie 2^-150 and give zero.
TEST(ExtendedToFloat, RoundsToNearestSingleWithTiesToEven) {
    struct Case {
        const char* name;
        Extended value;
        std::uint32_t expected_bits;
    };
    const std::vector<Case> cases = {
        {"1", {false, TOP, -63}, 0x3F800000},
        {"-1", {true, TOP, -63}, 0xBF800000},
        {"-0", {true, 0, 0}, 0x80000000},
        {"1+2^-24 tie down", {false, 0x8000008000000000, -63}, 0x3F800000},
        {"1+3*2^-24 tie up", {false, 0x8000018000000000, -63}, 0x3F800002},
        {"just above 1+2^-24", {false, 0x8000008000000001, -63}, 0x3F800001},
        {"1-2^-25 carries into the exponent", {false, 0xFFFFFF8000000000, -64}, 0x3F800000},
        {"largest single", {false, 0xFFFFFF0000000000, 64}, 0x7F7FFFFF},
        {"just below the tie above the largest", {false, 0xFFFFFF7FFFFFFFFF, 64}, 0x7F7FFFFF},
        {"tie above the largest", {false, 0xFFFFFF8000000000, 64}, 0x7F800000},
        {"2^128", {false, TOP, 65}, 0x7F800000},
        {"-2^100000", {true, TOP, 100000}, 0xFF800000},
        {"2^-126 smallest normal", {false, TOP, -189}, 0x00800000},
        {"largest subnormal plus a half unit", {false, 0xFFFFFF0000000000, -190}, 0x00800000},
        {"3*2^-150 tie up", {false, 0xC000000000000000, -212}, 0x00000002},
        {"2^-149 smallest subnormal", {false, TOP, -212}, 0x00000001},
        {"2^-150 tie down to zero", {false, TOP, -213}, 0x00000000},
        {"just above 2^-150", {false, TOP + 1, -213}, 0x00000001},
        {"-2^-151", {true, TOP, -214}, 0x80000000},
        {"2^-100000", {false, TOP, -100000}, 0x00000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(toFloat(c.value)), c.expected_bits);
    }
}

// What must fit is the rounded value. 32767.5 goes to the even 32768 and is refused, while
// -32768.5 goes to the even -32768 and passes. 0.49999999999999994 is the double just below a
// half: adding 0.5 and cutting off would make it 1. 65535 must be refused, not wrapped to -1.
TEST(ExtendedToInt16, RoundsHalvesToEvenAndRejectsWhatDoesNotFit) {
    struct Case {
        Extended value;
        std::optional<std::int16_t> expected;
    };
    const std::vector<Case> cases = {
        {extendedFromDouble(2.5), 2},
        {extendedFromDouble(3.5), 4},
        {extendedFromDouble(-2.5), -2},
        {extendedFromDouble(1.5), 2},
        {extendedFromDouble(0.5), 0},
        {extendedFromDouble(0.6), 1},
        {extendedFromDouble(-0.5), 0},
        {extendedFromDouble(0.49999999999999994), 0},
        {{false, TOP + 1, -64}, 1},  // just above one half
        {extendedFromDouble(0x1p-70), 0},
        {extendedFromDouble(-0.0), 0},
        {extendedFromDouble(32767.0), 32767},
        {extendedFromDouble(32767.4), 32767},
        {extendedFromDouble(32767.5), std::nullopt},
        {extendedFromDouble(-32768.0), -32768},
        {extendedFromDouble(-32768.5), -32768},
        {extendedFromDouble(-32768.6), std::nullopt},
        {extendedFromDouble(65535.0), std::nullopt},
        {{false, TOP, 0}, std::nullopt},
        {extendedFromDouble(1e30), std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(roundToInt16(cases[i].value), cases[i].expected);
    }
}

// The limits fall as they do at 16 bits: 2147483647.5 goes to the even 2147483648 and is refused,
// while -2147483648.5 goes to -2147483648 and fits.
TEST(ExtendedToInt32, RoundsHalvesToEvenAndRejectsWhatDoesNotFit) {
    struct Case {
        Extended value;
        std::optional<std::int32_t> expected;
    };
    const std::vector<Case> cases = {
        {extendedFromDouble(2.5), 2},
        {extendedFromDouble(-3.5), -4},
        {extendedFromDouble(0.5), 0},
        {{false, TOP + 1, -64}, 1},  // just above one half
        {extendedFromDouble(32767.5), 32768},
        {extendedFromDouble(192000.0), 192000},
        {extendedFromDouble(48000.5), 48000},
        {extendedFromDouble(2147483647.0), 2147483647},
        {extendedFromDouble(2147483647.5), std::nullopt},
        {extendedFromDouble(-2147483648.5), -2147483648},
        {extendedFromDouble(-2147483648.6), std::nullopt},
        {{false, TOP, 0}, std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(roundToInt32(cases[i].value), cases[i].expected);
    }
}

// Exponents settle the order only between nonzero values. Zero is stored with exponent 0, above
// the -63 of 1.0, so by exponents alone it would count as larger. Between negative numbers the
// greater magnitude is the smaller value.
TEST(ExtendedCompare, OrdersBySignThenMagnitude) {
    struct Case {
        double a;
        double b;
        int expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {1.0, 2.0, -1},
        {2.0, 1.0, 1},
        {1.0, 1.0, 0},
        {-1.0, -2.0, 1},
        {-2.0, -1.0, -1},
        {-1.0, 1.0, -1},
        {1.0, -1.0, 1},
        {0.0, -0.0, 0},
        {0.0, -1.0, 1},
        {0.0, 1e-300, -1},
        {-0.0, 0.0, 0},
        {1.5, 1.25, 1},
        {0.75, 1.5, -1},
        {-1e-300, 0.0, -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " vs " + std::to_string(c.b));
        const int order = compare(extendedFromDouble(c.a), extendedFromDouble(c.b));
        // Reduces the result to -1, 0 or 1, so the test relies on its sign and not its size.
        EXPECT_EQ((order > 0) - (order < 0), c.expected);
    }
}

// 10^18+15 is 100000000000000001 and a dropped 5, so the tie moves the odd 1 up to 2. 10^19-5
// carries through all its nines to a 1 with zeros, and the exponent grows from 19 to 20.
TEST(ExtendedDecimalDigits, GivesTheNearest18DigitsWithTiesToEven) {
    struct Case {
        const char* name;
        Extended value;
        const char* digits;
        // The point stands before the first digit, so the value is 0.ddd... * 10^exponent: 1 has
        // exponent 1 and 0.5 has 0. The sign does not show in the digits.
        std::int32_t exponent;
    };
    const std::vector<Case> cases = {
        {"0", extendedFromInt(0), "000000000000000000", 1},
        {"1", extendedFromInt(1), "100000000000000000", 1},
        {"0.5", extendedFromDouble(0.5), "500000000000000000", 0},
        {"-123456789", extendedFromInt(-123456789), "123456789000000000", 9},
        {"10^18", extendedFromInt(1000000000000000000), "100000000000000000", 19},
        {"single 0.1", extendedFromDouble(0.1f), "100000001490116119", 0},
        {"single 0.06", extendedFromDouble(0.06f), "599999986588954926", -1},
        {"double 1e30", extendedFromDouble(1e30), "100000000000000002", 31},
        {"double 1e-30", extendedFromDouble(1e-30), "100000000000000008", -29},
        {"single 1e30", extendedFromDouble(1e30f), "100000001504746622", 31},
        {"single 1e-30", extendedFromDouble(1e-30f), "100000000317107685", -29},
        {"smallest double", extendedFromDouble(0x1p-1074), "494065645841246544", -323},
        {"largest double", extendedFromDouble(1.7976931348623157e308), "179769313486231571", 309},
        {"10^18+5 tie down", extendedFromInt(1000000000000000005), "100000000000000000", 19},
        {"10^18+15 tie up", extendedFromInt(1000000000000000015), "100000000000000002", 19},
        {"10^19-5 carries", {false, 9999999999999999995U, 0}, "100000000000000000", 20},
        {"10^19-6 stays", {false, 9999999999999999994U, 0}, "999999999999999999", 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecimalDigits decimal = decimalDigits(c.value);
        EXPECT_EQ(digitString(decimal), c.digits);
        EXPECT_EQ(decimal.exponent, c.exponent);
    }
}

// The digits are a whole number times 10^exponent, so 6E-2 must give the very bits of 60/1000
// above. Exponents near 10000 lie far beyond a double, which rules out a detour through one. A
// zero drops its exponent: 0E5 has exponent 0.
TEST(ExtendedFromDecimal, RoundsTheExactValueOnceTo64Bits) {
    struct Case {
        bool negative;
        const char* digits;
        std::int32_t exponent;
        Extended expected;
    };
    const std::vector<Case> cases = {
        {false, "6", -2, {false, 0xF5C28F5C28F5C28F, -68}},
        {false, "1", -1, {false, 0xCCCCCCCCCCCCCCCD, -67}},
        {false, "5", -1, {false, TOP, -64}},
        {true, "25", -2, {true, TOP, -65}},
        {false, "96666667", -8, {false, 0xF7777785C8816398, -64}},
        {false, "1", 30, {false, 0xC9F2C9CD04674EDF, 36}},
        {false, "1", -30, {false, 0xA2425FF75E14FC32, -163}},
        // 3 * 5^27 and 13 * 5^26 have 65 bits, the last one set: ties, up and down to even.
        {false, "3", 27, {false, 0x9B18AB5DF7180B6C, 28}},
        {false, "13", 26, {false, 0x866AB6A6C514D6B2, 27}},
        {false, "123456789012345678", -10017, {false, 0x820FE8AA6E9C4AB4, -33282}},
        {false, "1", -10000, {false, 0xD2B35F715ACD36FE, -33283}},
        {false, "999999999999999999", 10000, {false, 0x86E432E91BA155D2, 33216}},
        {false, "32767", 0, extendedFromInt(32767)},
        {false, "0", 5, {false, 0, 0}},
        {false, "", 0, {false, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.digits) + "E" + std::to_string(c.exponent));
        EXPECT_EQ(extendedFromDecimal(c.negative, c.digits, c.exponent), c.expected);
    }
}

// 64 bits hold more than 18 digits, so 18 digits survive the way there and back at any magnitude.
TEST(ExtendedFromDecimal, EighteenDigitsComeBackUnchanged) {
    struct Case {
        const char* digits;
        std::int32_t exponent;
    };
    const std::vector<Case> cases = {
        // clang-format off
        {"100000000000000000", -10017},
        {"123456789012345678", -10000},
        {"999999999999999999", -48},
        {"314159265358979324", -17},
        {"500000000000000001", 0},
        {"999999999999999999", 0},
        {"271828182845904524", 12},
        {"100000000000000001", 9982},
        {"999999999999999999", 9999},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.digits) + "E" + std::to_string(c.exponent));
        const DecimalDigits decimal =
            decimalDigits(extendedFromDecimal(false, c.digits, c.exponent));
        EXPECT_EQ(digitString(decimal), c.digits);
        // extendedFromDecimal puts the point after the last digit, decimalDigits before the first,
        // so the exponent returns larger by the number of digits: 500000000000000001 goes in with
        // 0 and comes back with 18.
        EXPECT_EQ(decimal.exponent, c.exponent + DECIMAL_DIGITS);
    }
}

}  // namespace
}  // namespace copyspeed
