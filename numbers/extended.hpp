#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace copyspeed {

// A binary floating value with a 64-bit significand, rounded to nearest with ties to even in
// every operation, computed exactly in integers so that it is the same on every platform.
// Its exponent range is far wider than any value here needs, so it never overflows.
struct Extended {
    bool negative = false;
    std::uint64_t significand = 0;  // 0 for zero; otherwise bit 63 is set
    std::int32_t exponent = 0;      // the value is significand * 2^exponent

    [[nodiscard]] bool isZero() const { return significand == 0; }
    bool operator==(const Extended&) const = default;
};

// Exact; the value must be finite.
Extended extendedFromDouble(double value);
Extended extendedFromInt(std::int64_t value);
Extended operator*(const Extended& a, const Extended& b);
// b must not be zero.
Extended operator/(const Extended& a, const Extended& b);
Extended operator-(const Extended& a);
// Rounded to nearest single, ties to even; infinity past the largest single, subnormals kept.
float toFloat(const Extended& value);
// Exact (every single and every 16-bit value fits in a double).
double toDouble(const Extended& value);
// Rounded to the nearest integer, an exact half to the even one; nothing outside -32768..32767.
std::optional<std::int16_t> roundToInt16(const Extended& value);
// The same into 32 bits; nothing outside -2147483648..2147483647.
std::optional<std::int32_t> roundToInt32(const Extended& value);
// Ordered comparison: negative, zero or positive as a < b, a == b, a > b (+0 equals -0).
int compare(const Extended& a, const Extended& b);

inline constexpr int DECIMAL_DIGITS = 18;

// The magnitude as 0.d1 d2 ... d18 times 10^exponent, the 18-digit integer rounded to nearest with
// ties to even. Zero gives all zeros and exponent 1.
struct DecimalDigits {
    std::array<std::uint8_t, DECIMAL_DIGITS> digits{};  // values 0..9
    std::int32_t exponent = 1;
};
DecimalDigits decimalDigits(const Extended& value);

// The value of the decimal integer `digits` (at most 18 digits '0'..'9') times 10^exponent,
// rounded once to a 64-bit significand.
Extended extendedFromDecimal(bool negative, std::string_view digits, std::int32_t exponent);

}  // namespace copyspeed
