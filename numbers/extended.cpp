#include "numbers/extended.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "numbers/bit_cast.hpp"

namespace copyspeed {
namespace {

__extension__ using U128 = unsigned __int128;

constexpr std::uint64_t TOP_BIT = std::uint64_t{1} << 63;

int bitLength(U128 value) {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0) {
        return 128 - std::countl_zero(high);
    }
    return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// Whether a value cut off after its last kept unit rounds up, to nearest with ties to even:
// `order` is how the part cut off compares with half of that unit (below 0, 0, above 0).
bool roundsUp(int order, bool kept_odd) {
    return order > 0 || (order == 0 && kept_odd);
}

// `value` shifted right by `drop` bits (1 to 127), rounded to nearest, ties to even. `sticky`:
// the value continues below its last bit, so that an exact half is more than a half.
U128 shiftRightRounded(U128 value, std::int64_t drop, bool sticky) {
    const U128 kept = value >> drop;
    const U128 rest = value & ((U128{1} << drop) - 1);
    const U128 half = U128{1} << (drop - 1);
    const int order = rest > half || (rest == half && sticky) ? 1 : rest == half ? 0 : -1;
    return roundsUp(order, (kept & 1) != 0) ? kept + 1 : kept;
}

Extended normalized(bool negative, std::uint64_t magnitude, std::int64_t exponent) {
    if (magnitude == 0) {
        return {negative, 0, 0};
    }
    const int shift = std::countl_zero(magnitude);
    return {negative, magnitude << shift, static_cast<std::int32_t>(exponent - shift)};
}

// The value (magnitude + f) * 2^exponent, where f lies strictly between 0 and 1 when `inexact` is
// set, rounded to 64 bits, nearest, ties to even. `inexact` needs a magnitude of more than 64 bits,
// so that f lies below the rounding position.
Extended rounded(bool negative, U128 magnitude, std::int64_t exponent, bool inexact) {
    const int length = bitLength(magnitude);
    if (length <= 64) {
        return normalized(negative, static_cast<std::uint64_t>(magnitude), exponent);
    }
    int drop = length - 64;
    const U128 kept = shiftRightRounded(magnitude, drop, inexact);
    // Rounded up to 2^64: one bit more to drop.
    if (kept >> 64 != 0) {
        ++drop;
        return {negative, TOP_BIT, static_cast<std::int32_t>(exponent + drop)};
    }
    return {negative, static_cast<std::uint64_t>(kept), static_cast<std::int32_t>(exponent + drop)};
}

// A non-negative integer of any size: 32-bit limbs, least significant first, no zero limb on top.
struct BigInt {
    std::vector<std::uint32_t> limbs;
};

BigInt bigFrom(std::uint64_t value) {
    BigInt result;
    while (value != 0) {
        result.limbs.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
    return result;
}

std::int64_t bitLength(const BigInt& value) {
    if (value.limbs.empty()) {
        return 0;
    }
    return 32 * static_cast<std::int64_t>(value.limbs.size()) -
           std::countl_zero(value.limbs.back());
}

void multiplySmall(BigInt& value, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : value.limbs) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) {
        value.limbs.push_back(static_cast<std::uint32_t>(carry));
    }
}

void multiplyPowerOfFive(BigInt& value, std::int64_t power) {
    constexpr std::uint32_t FIVE_TO_13 = 1220703125;  // the largest power of 5 in 32 bits
    for (; power >= 13; power -= 13) {
        multiplySmall(value, FIVE_TO_13);
    }
    std::uint32_t factor = 1;
    for (; power > 0; --power) {
        factor *= 5;
    }
    multiplySmall(value, factor);
}

void shiftLeft(BigInt& value, std::int64_t bits) {
    if (value.limbs.empty() || bits == 0) {
        return;
    }
    const auto words = static_cast<std::size_t>(bits / 32);
    const auto rest = static_cast<int>(bits % 32);
    if (rest != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : value.limbs) {
            const std::uint32_t next = limb >> (32 - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry != 0) {
            value.limbs.push_back(carry);
        }
    }
    value.limbs.insert(value.limbs.begin(), words, 0);
}

void shiftRightOne(BigInt& value) {
    std::uint32_t carry = 0;
    for (std::size_t i = value.limbs.size(); i-- > 0;) {
        const std::uint32_t next = value.limbs[i] << 31;
        value.limbs[i] = (value.limbs[i] >> 1) | carry;
        carry = next;
    }
    if (!value.limbs.empty() && value.limbs.back() == 0) {
        value.limbs.pop_back();
    }
}

int compareBig(const BigInt& a, const BigInt& b) {
    if (a.limbs.size() != b.limbs.size()) {
        return a.limbs.size() < b.limbs.size() ? -1 : 1;
    }
    for (std::size_t i = a.limbs.size(); i-- > 0;) {
        if (a.limbs[i] != b.limbs[i]) {
            return a.limbs[i] < b.limbs[i] ? -1 : 1;
        }
    }
    return 0;
}

// a -= b, with a >= b.
void subtractBig(BigInt& a, const BigInt& b) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < a.limbs.size(); ++i) {
        const std::uint64_t subtrahend = (i < b.limbs.size() ? b.limbs[i] : 0) + borrow;
        borrow = a.limbs[i] < subtrahend ? 1 : 0;
        a.limbs[i] = static_cast<std::uint32_t>((borrow << 32) + a.limbs[i] - subtrahend);
    }
    while (!a.limbs.empty() && a.limbs.back() == 0) {
        a.limbs.pop_back();
    }
}

struct Division {
    U128 quotient = 0;
    BigInt remainder;
};

constexpr std::size_t LIMBS_IN_128_BITS = 4;

U128 toU128(const BigInt& value) {
    U128 result = 0;
    for (std::size_t i = value.limbs.size(); i-- > 0;) {
        result = (result << 32) | value.limbs[i];
    }
    return result;
}

BigInt bigFromWide(U128 value) {
    BigInt result;
    while (value != 0) {
        result.limbs.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
    return result;
}

// The quotient must fit in 128 bits; callers keep it to a few more than 64.
Division divideBig(BigInt numerator, const BigInt& denominator) {
    // Operands of up to 128 bits, as every number the screens show has, take one machine
    // division instead of a pass per quotient bit.
    if (numerator.limbs.size() <= LIMBS_IN_128_BITS &&
        denominator.limbs.size() <= LIMBS_IN_128_BITS && !denominator.limbs.empty()) {
        const U128 dividend = toU128(numerator);
        const U128 divisor = toU128(denominator);
        return {dividend / divisor, bigFromWide(dividend % divisor)};
    }
    Division result;
    const std::int64_t bits = bitLength(numerator) - bitLength(denominator) + 1;
    if (bits > 0) {
        BigInt shifted = denominator;
        shiftLeft(shifted, bits - 1);
        for (std::int64_t bit = bits - 1; bit >= 0; --bit) {
            if (compareBig(numerator, shifted) >= 0) {
                subtractBig(numerator, shifted);
                result.quotient |= U128{1} << bit;
            }
            shiftRightOne(shifted);
        }
    }
    result.remainder = std::move(numerator);
    return result;
}

// The value >> drop, and whether any of the dropped bits is set.
std::pair<U128, bool> shiftRightSticky(const BigInt& value, std::int64_t drop) {
    const auto words = static_cast<std::size_t>(drop / 32);
    const auto rest = static_cast<int>(drop % 32);
    bool sticky = false;
    for (std::size_t i = 0; i < words && i < value.limbs.size(); ++i) {
        sticky = sticky || value.limbs[i] != 0;
    }
    if (words < value.limbs.size() && rest != 0) {
        sticky = sticky || (value.limbs[words] & ((std::uint32_t{1} << rest) - 1)) != 0;
    }
    // The result has at most 128 bits, so every kept limb lands below bit 128.
    U128 result = 0;
    for (std::size_t i = words; i < value.limbs.size(); ++i) {
        const std::int64_t position = 32 * static_cast<std::int64_t>(i - words) - rest;
        const U128 limb = value.limbs[i];
        result |= position >= 0 ? limb << position : limb >> -position;
    }
    return {result, sticky};
}

Extended roundedBig(bool negative, const BigInt& magnitude, std::int64_t exponent) {
    const std::int64_t drop = std::max<std::int64_t>(bitLength(magnitude) - 128, 0);
    const auto [top, sticky] = shiftRightSticky(magnitude, drop);
    return rounded(negative, top, exponent + drop, sticky);
}

// floor(power * log10(2)) or one off it; callers correct the estimate.
std::int64_t estimateLog10OfPowerOfTwo(std::int64_t power) {
    constexpr std::int64_t LOG10_2_SCALED = 1292913986;  // log10(2) * 2^32
    return (power * LOG10_2_SCALED) >> 32;
}

int compareMagnitude(const Extended& a, const Extended& b) {
    if (a.exponent != b.exponent) {
        return a.exponent < b.exponent ? -1 : 1;
    }
    if (a.significand != b.significand) {
        return a.significand < b.significand ? -1 : 1;
    }
    return 0;
}

}  // namespace

Extended extendedFromDouble(double value) {
    const auto bits = bitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) {
        return normalized(negative, fraction, -1074);
    }
    return normalized(negative, fraction | (std::uint64_t{1} << 52), biased - 1075);
}

Extended extendedFromInt(std::int64_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                             : static_cast<std::uint64_t>(value);
    return normalized(negative, magnitude, 0);
}

Extended operator*(const Extended& a, const Extended& b) {
    const bool negative = a.negative != b.negative;
    if (a.isZero() || b.isZero()) {
        return {negative, 0, 0};
    }
    return rounded(negative, U128{a.significand} * b.significand,
                   std::int64_t{a.exponent} + b.exponent, false);
}

Extended operator/(const Extended& a, const Extended& b) {
    const bool negative = a.negative != b.negative;
    if (a.isZero()) {
        return {negative, 0, 0};
    }
    // Both significands have bit 63 set, so the quotient lies between 2^63 and 2^65; one more
    // quotient bit and the remainder's sign give the rounding.
    const U128 numerator = U128{a.significand} << 64;
    U128 quotient = numerator / b.significand;
    const U128 twice_remainder = (numerator % b.significand) << 1;
    quotient <<= 1;
    bool inexact = twice_remainder != 0;
    if (twice_remainder >= b.significand) {
        quotient |= 1;
        inexact = twice_remainder != b.significand;
    }
    return rounded(negative, quotient, std::int64_t{a.exponent} - b.exponent - 65, inexact);
}

Extended operator-(const Extended& a) {
    return {!a.negative, a.significand, a.exponent};
}

float toFloat(const Extended& value) {
    const std::uint32_t sign = value.negative ? 0x80000000U : 0;
    if (value.isZero()) {
        return bitCast<float>(sign);
    }
    std::int64_t top = std::int64_t{value.exponent} + 63;  // value in [2^top, 2^(top + 1))
    // A normal single keeps 24 bits; a subnormal keeps the bits down to 2^-149.
    const std::int64_t drop = top >= -126 ? 40 : -149 - std::int64_t{value.exponent};
    if (drop > 64) {
        return bitCast<float>(sign);  // below half of the smallest subnormal
    }
    auto kept = static_cast<std::uint32_t>(shiftRightRounded(value.significand, drop, false));
    if (top < -126) {
        return bitCast<float>(sign | kept);  // 2^23 is the smallest normal
    }
    if (kept == std::uint32_t{1} << 24) {
        kept >>= 1;
        ++top;
    }
    if (top > 127) {
        return bitCast<float>(sign | 0x7F800000U);
    }
    const auto biased = static_cast<std::uint32_t>(top + 127);
    return bitCast<float>(sign | (biased << 23) | (kept & 0x7FFFFFU));
}

double toDouble(const Extended& value) {
    if (value.isZero()) {
        return value.negative ? -0.0 : 0.0;
    }
    const int trailing = std::countr_zero(value.significand);
    const auto magnitude = static_cast<double>(value.significand >> trailing);
    return std::ldexp(value.negative ? -magnitude : magnitude, value.exponent + trailing);
}

std::optional<std::int32_t> roundToInt32(const Extended& value) {
    if (value.isZero()) {
        return std::int32_t{0};
    }
    if (value.exponent >= 0) {
        return std::nullopt;  // at least 2^63
    }
    const std::int64_t shift = -std::int64_t{value.exponent};
    if (shift > 64) {
        return std::int32_t{0};  // below one half
    }
    const U128 whole = shiftRightRounded(value.significand, shift, false);
    if (whole > (value.negative ? 2147483648U : 2147483647U)) {
        return std::nullopt;
    }
    const auto magnitude = static_cast<std::int64_t>(whole);
    return static_cast<std::int32_t>(value.negative ? -magnitude : magnitude);
}

std::optional<std::int16_t> roundToInt16(const Extended& value) {
    const std::optional<std::int32_t> whole = roundToInt32(value);
    if (!whole || *whole < -32768 || *whole > 32767) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(*whole);
}

int compare(const Extended& a, const Extended& b) {
    if (a.isZero() && b.isZero()) {
        return 0;
    }
    if (a.isZero()) {
        return b.negative ? 1 : -1;
    }
    if (b.isZero()) {
        return a.negative ? -1 : 1;
    }
    if (a.negative != b.negative) {
        return a.negative ? -1 : 1;
    }
    const int order = compareMagnitude(a, b);
    return a.negative ? -order : order;
}

DecimalDigits decimalDigits(const Extended& value) {
    DecimalDigits result;
    if (value.isZero()) {
        return result;
    }
    constexpr std::uint64_t LOW = 100000000000000000;  // 10^17
    constexpr std::uint64_t HIGH = 10 * LOW;
    // The magnitude lies in [2^top, 2^(top + 1)), which fixes the decimal exponent to within one.
    std::int64_t exponent = estimateLog10OfPowerOfTwo(std::int64_t{value.exponent} + 63) + 1;
    for (;;) {
        // magnitude * 10^scale = significand * 5^scale * 2^(exponent + scale)
        const std::int64_t scale = DECIMAL_DIGITS - exponent;
        BigInt numerator = bigFrom(value.significand);
        BigInt denominator = bigFrom(1);
        multiplyPowerOfFive(scale >= 0 ? numerator : denominator, scale >= 0 ? scale : -scale);
        const std::int64_t twos = std::int64_t{value.exponent} + scale;
        shiftLeft(twos >= 0 ? numerator : denominator, twos >= 0 ? twos : -twos);
        Division division = divideBig(std::move(numerator), denominator);
        if (division.quotient < LOW) {
            --exponent;
            continue;
        }
        if (division.quotient >= HIGH) {
            ++exponent;
            continue;
        }
        auto integer = static_cast<std::uint64_t>(division.quotient);
        shiftLeft(division.remainder, 1);
        if (roundsUp(compareBig(division.remainder, denominator), (integer & 1) != 0)) {
            ++integer;
        }
        if (integer == HIGH) {
            integer = LOW;
            ++exponent;
        }
        for (std::size_t i = DECIMAL_DIGITS; i-- > 0;) {
            result.digits.at(i) = static_cast<std::uint8_t>(integer % 10);
            integer /= 10;
        }
        result.exponent = static_cast<std::int32_t>(exponent);
        return result;
    }
}

Extended extendedFromDecimal(bool negative, std::string_view digits, std::int32_t exponent) {
    std::uint64_t integer = 0;
    for (const char digit : digits) {
        integer = integer * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    if (integer == 0) {
        return {};
    }
    BigInt magnitude = bigFrom(integer);
    if (exponent >= 0) {
        // integer * 10^exponent = integer * 5^exponent * 2^exponent
        multiplyPowerOfFive(magnitude, exponent);
        return roundedBig(negative, magnitude, exponent);
    }
    // integer * 2^exponent / 5^-exponent, the quotient scaled to 66 or 67 bits so that the
    // remainder only decides between exact and inexact.
    BigInt denominator = bigFrom(1);
    multiplyPowerOfFive(denominator, -std::int64_t{exponent});
    const std::int64_t scale = bitLength(denominator) - bitLength(magnitude) + 66;
    shiftLeft(magnitude, scale);
    const Division division = divideBig(std::move(magnitude), denominator);
    return rounded(negative, division.quotient, std::int64_t{exponent} - scale,
                   !division.remainder.limbs.empty());
}

}  // namespace copyspeed
