// Input: a count byte, then that many values (a kind byte, then the bits of a double, a float or
// an int16, or a decimal mantissa and a power of ten), then a picture format, one character per
// byte.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "numbers/entry_items.hpp"
#include "numbers/extended.hpp"
#include "numbers/number_format.hpp"

namespace copyspeed::fuzz {
namespace {

// Checks number formatting by comparing the text with digits worked out here. Each finite value
// goes through formatNumber(), whose text is checked for layout, read back and compared with the
// value kept to seven digits. Values of moderate size, and zero, are then put through
// formatUsing() with a picture built from the rest of the input. findFields() locates the
// picture's fields on its own, checkPictureFormat() cuts each piece into literal text and field,
// and checkField() compares the field with roundedNumeral(). The expected digits come from the
// string of decimalDigits(), so rounding is decided on decimal digits, not on the binary value.
constexpr int FREE_DIGITS = 7;
constexpr int FIELD_DIGITS_MAX = 18;
constexpr std::size_t FORMAT_LENGTH_MAX = 64;
constexpr double MAGNITUDE_MIN = 1e-18;
// 1e18 itself has 19 integer digits, so checkField() checks its layout but skips its digits.
constexpr double MAGNITUDE_MAX = 1e18;
// Holds neither '#' nor '.', which formatCharacter() gives by other cases. '%', '-' and digits can
// also occur in a field's output, so literals must be cut off by length, not searched for.
constexpr std::string_view LITERALS = " ()/=AZaz09%-+,E*!";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The bit patterns of cases 0 and 1 may be NaN or infinite; the caller drops those.
double consumeValue(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            return std::bit_cast<double>(input.ConsumeIntegral<std::uint64_t>());
        case 1:
            return std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>());
        case 2:
            return input.ConsumeIntegral<std::int16_t>();
        default: {
            // Decimal values such as 999.9995 sit close to the rounding ties of a field.
            const auto mantissa = static_cast<double>(input.ConsumeIntegral<std::int32_t>());
            // For example, mantissa 9999995 and power 4 give 999.9995.
            return mantissa / std::pow(10.0, input.ConsumeIntegralInRange<int>(0, 18));
        }
    }
}

// The low two bits choose the kind, so half of all byte values give '#' and a quarter give '.'.
// The upper six bits pick the literal: 0x07 gives index 1, '('.
char formatCharacter(std::uint8_t byte) {
    switch (byte & 3U) {
        case 0:
        case 1:
            return '#';
        case 2:
            return '.';
        default:
            return LITERALS[(byte >> 2U) % LITERALS.size()];
    }
}

// The 18 digits kept to 7, half away from zero on the digit string.
DecimalDigits keepSevenDigits(DecimalDigits decimal) {
    // The eighth digit alone decides, since a 5 rounds up whatever follows it.
    const bool up = decimal.digits[FREE_DIGITS] >= 5;
    std::fill(decimal.digits.begin() + FREE_DIGITS, decimal.digits.end(), 0);
    if (!up) {
        return decimal;
    }
    // Carries leftwards through nines: 1999999 followed by 5 becomes 2000000.
    for (int i = FREE_DIGITS - 1; i >= 0; --i) {
        if (++decimal.digits.at(i) < 10) {
            return decimal;
        }
        decimal.digits.at(i) = 0;
    }
    // Reached when all seven digits were nines and are now zeros: 999.99995 becomes 1000, with the
    // exponent going from 3 to 4.
    decimal.digits[0] = 1;
    ++decimal.exponent;
    return decimal;
}

// Needs a finite value. The layout is checked first, then the value that the text reads back as.
void checkFreeFormat(double value) {
    const std::string text = formatNumber(value);
    const Extended exact = extendedFromDouble(value);
    // Negative zero must print like zero, with a blank in the sign position.
    const bool negative = exact.negative && !exact.isZero();
    require(text.size() >= 3, "sign position, a digit and a blank at least");
    require(text.front() == (negative ? '-' : ' '), "the sign position");
    require(text.back() == ' ' && text[text.size() - 2] != ' ', "exactly one trailing blank");

    const std::string_view body = std::string_view(text).substr(1, text.size() - 2);
    const std::size_t e = body.find('E');
    // Without an 'E' the position is npos, and the mantissa is the whole body.
    const std::string_view mantissa = body.substr(0, e);
    const auto digits = std::count_if(mantissa.begin(), mantissa.end(), isDigit);
    const auto points = std::count(mantissa.begin(), mantissa.end(), '.');
    require(digits >= 1 && digits <= FREE_DIGITS, "at most 7 significant digits");
    // The sum rules out any character other than digits and the point.
    require(points <= 1 && digits + points == static_cast<std::ptrdiff_t>(mantissa.size()),
            "the digits with at most one point");
    // A value below 1 starts with its point, so 0.5 must read ".5".
    if (body != "0") {
        require(mantissa.front() != '0', "no leading zero");
    }
    if (points == 1) {
        require(mantissa.back() != '0' && mantissa.back() != '.', "no trailing zero after a point");
    }
    if (e != std::string_view::npos) {
        const std::string_view exponent = body.substr(e + 1);
        // E+8 and E+10 pass, E+08 does not.
        require(exponent.size() >= 2 && (exponent[0] == '+' || exponent[0] == '-') &&
                    std::all_of(exponent.begin() + 1, exponent.end(), isDigit) &&
                    (exponent.size() == 2 || exponent[1] != '0'),
                "E, a sign and the exponent without leading zeros");
        require(isDigit(mantissa[0]) && (mantissa.size() == 1 || mantissa[1] == '.'),
                "one digit before the point in E notation");
    }

    const Extended parsed = parseNumberItem(text);
    require(parsed.isZero() == exact.isZero(), "zero reads back as zero");
    if (exact.isZero()) {
        return;
    }
    require(parsed.negative == negative, "the sign reads back");
    const DecimalDigits expected = keepSevenDigits(decimalDigits(exact));
    const DecimalDigits read = decimalDigits(parsed);
    // All 18 digits are compared, so anything read back past the seventh digit fails too.
    require(read.digits == expected.digits && read.exponent == expected.exponent,
            "the text reads back as the value kept to 7 digits");
    // Plain digits whenever they need at most 7 places, counting the zeros before or after them.
    const auto last = std::find_if(expected.digits.rbegin(), expected.digits.rend(),
                                   [](std::uint8_t d) { return d != 0; });
    // Counts the digits up to the last one that is not zero: 1.5 has 2.
    const auto significant = static_cast<std::int32_t>(expected.digits.rend() - last);
    // A whole number needs as many places as its exponent: 1200000 takes 7 and stays plain,
    // 12000000 takes 8 and needs an E. Otherwise the places after the point count: 0.0012 has 2
    // digits and exponent -2, so 4 places.
    const std::int32_t places =
        expected.exponent >= significant ? expected.exponent : significant - expected.exponent;
    require((e == std::string_view::npos) == (places <= FREE_DIGITS),
            "E notation exactly when the plain form needs more than 7 places");
}

// The offsets start and end refer to the picture format, with end one past the field's last
// character.
struct Field {
    std::size_t start = 0;
    std::size_t end = 0;
    int integer_positions = 0;
    int fraction_positions = 0;
    bool has_point = false;
};

// Runs of '#' that may hold one '.' between two '#'.
std::vector<Field> findFields(std::string_view format) {
    std::vector<Field> fields;
    std::size_t i = 0;
    while ((i = format.find('#', i)) != std::string_view::npos) {
        Field field;
        field.start = i;
        while (i < format.size() && format[i] == '#') {
            ++i;
        }
        field.integer_positions = static_cast<int>(i - field.start);
        // A point counts only with a '#' on both sides. In "##." and ".##" it is literal text, and
        // "##.##.##" is the field "##.##", a literal '.' and the field "##".
        if (i + 1 < format.size() && format[i] == '.' && format[i + 1] == '#') {
            field.has_point = true;
            const std::size_t fraction = ++i;
            while (i < format.size() && format[i] == '#') {
                ++i;
            }
            field.fraction_positions = static_cast<int>(i - fraction);
        }
        field.end = i;
        fields.push_back(field);
    }
    return fields;
}

// The digits the unrounded magnitude has before the point.
int integerDigits(double magnitude) {
    const Extended exact = extendedFromDouble(magnitude);
    // Below 1 the exponent may be negative, as the -1 of 0.05, but the count must be 0.
    if (exact.isZero() || magnitude < 1.0) {
        return 0;
    }
    return decimalDigits(exact).exponent;
}

struct Numeral {
    std::string integer;  // without leading zeros
    std::string fraction;
};

// The magnitude rounded to `fraction` places, half away from zero on its 18-digit string.
Numeral roundedNumeral(double magnitude, int fraction) {
    const DecimalDigits decimal = decimalDigits(extendedFromDouble(magnitude));
    const int exponent = magnitude == 0.0 ? 0 : decimal.exponent;
    // Digit k of the string has the place value 10^(exponent - 1 - k).
    const auto digit = [&](int k) {
        // Places outside the string read as '0': a negative k is a zero between the point and the
        // first digit.
        return k >= 0 && k < DECIMAL_DIGITS ? static_cast<char>('0' + decimal.digits.at(k)) : '0';
    };
    std::string digits;
    // Starting at a negative exponent supplies the zeros after the point: 0.05 to 3 places has
    // exponent -1 and gives "050".
    for (int k = std::min(exponent, 0); k < exponent + fraction; ++k) {
        digits += digit(k);
    }
    // The first dropped digit decides. 9.996 to 2 places keeps "999", drops 6 and carries to
    // "1000", which is split into "10" and "00".
    if (digit(exponent + fraction) >= '5') {
        std::size_t i = digits.size();
        for (; i > 0 && digits[i - 1] == '9'; --i) {
            digits[i - 1] = '0';
        }
        if (i == 0) {
            digits.insert(0, "1");
        } else {
            ++digits[i - 1];
        }
    }
    // Counted from the right, so that a digit added by the carry falls into the integer part.
    const std::size_t point = digits.size() - static_cast<std::size_t>(fraction);
    Numeral numeral{digits.substr(0, point), digits.substr(point)};
    // If there is no digit other than zero the search gives npos, which erases the whole integer
    // part.
    numeral.integer.erase(0, numeral.integer.find_first_not_of('0'));
    return numeral;
}

// Checks the layout, then the digits, the count of '%' and the numeric distance. The two early
// returns leave out everything after the layout.
void checkField(const Field& field, double value, std::string_view output) {
    const std::size_t width = field.end - field.start;
    const std::size_t percents = output.find_first_not_of('%');
    // Output of nothing but '%' gives npos and fails here, before substr() would be handed that
    // position.
    require(percents <= 2, "at most two leading '%'");
    const std::string_view rest = output.substr(percents);
    require(rest.find('%') == std::string_view::npos, "'%' only in front");
    require(percents == 0 ? rest.size() == width : rest.size() > width,
            "a field is widened exactly when it shows '%'");

    const std::size_t number_start = rest.find_first_not_of(' ');
    require(number_start != std::string_view::npos, "a field shows a number");
    const std::string_view number = rest.substr(number_start);
    require(number.find(' ') == std::string_view::npos, "right-aligned, blanks only in front");
    const Extended exact = extendedFromDouble(value);
    // Taken from the unrounded value, so -0.001 in "##.##" still shows its '-'.
    const bool negative = exact.negative && !exact.isZero();
    require((number.front() == '-') == negative, "'-' exactly for a negative value");
    const std::string_view unsigned_number = number.substr(negative ? 1 : 0);
    const std::size_t point = unsigned_number.find('.');
    require(field.has_point == (point != std::string_view::npos), "the point as in the field");
    const std::string_view integer = unsigned_number.substr(0, point);
    if (field.has_point) {
        const std::string_view fraction = unsigned_number.substr(point + 1);
        require(fraction.size() == static_cast<std::size_t>(field.fraction_positions) &&
                    std::all_of(fraction.begin(), fraction.end(), isDigit),
                "one digit per fraction position");
    }
    require(std::all_of(integer.begin(), integer.end(), isDigit), "digits before the point");
    require(integer.size() <= 1 || integer.front() != '0', "no leading zero");
    if (percents == 2) {
        require(
            integer.front() == '1' && integer.find_first_not_of('0', 1) == std::string_view::npos,
            "a second '%' comes from a carry into a new digit");
    }

    const double magnitude = std::fabs(value);
    if (field.fraction_positions == 0 && magnitude >= 0.5 && magnitude < 1.0) {
        return;  // not a settled case
    }
    if (integerDigits(magnitude) + field.fraction_positions > FIELD_DIGITS_MAX) {
        return;  // more digits than the decimal digit string holds
    }
    const Numeral expected = roundedNumeral(magnitude, field.fraction_positions);
    // The '-' takes up one integer position.
    const int available = field.integer_positions - (negative ? 1 : 0);
    // The zero before the point shows only if a position is free: in "#.##", 0.5 gives "0.50" and
    // -0.5 gives "-.50".
    const std::string_view zero = available > 0 ? "0" : "";
    require(
        integer == (expected.integer.empty() ? zero : expected.integer) &&
            unsigned_number.substr(integer.size() + (field.has_point ? 1 : 0)) == expected.fraction,
        "the digits are the 18-digit string rounded half away from zero");
    const int digits_before = integerDigits(magnitude);
    const auto rounded_digits = static_cast<int>(expected.integer.size());
    // 12 in "#" gets one '%' for its two digits, and 9.96 in "#.#" gets one for the carry to 10.0.
    // 99.6 in "#" gets both, as two digits do not fit and the carry adds a third.
    const int widenings = (digits_before > available ? 1 : 0) +
                          (rounded_digits > std::max(digits_before, available) ? 1 : 0);
    require(static_cast<int>(percents) == widenings,
            "one '%' for integer digits that do not fit, one for a carry that does not fit");
    const double shown = std::fabs(toDouble(parseNumberItem(unsigned_number)));
    const double half_unit = 0.5 * std::pow(10.0, -field.fraction_positions);
    // Works on doubles, apart from the digit string used above. The small extra terms allow for
    // rounding in the floating-point arithmetic.
    require(std::fabs(shown - magnitude) <= half_unit * (1 + 1e-9) + magnitude * 1e-15,
            "the field shows the value rounded to its fraction positions");
}

void checkPictureFormat(std::string_view format, const std::vector<double>& values) {
    const std::vector<Field> fields = findFields(format);
    for (const Field& field : fields) {
        // One field that is too long leaves out the whole format, before formatUsing() is called.
        if (field.integer_positions + field.fraction_positions > FIELD_DIGITS_MAX) {
            return;
        }
    }
    const std::optional<std::vector<std::string>> pieces = formatUsing(format, values);
    require(pieces.has_value() == !fields.empty(), "nothing exactly when there is no field");
    if (!pieces) {
        return;
    }
    require(pieces->size() == values.size(), "one piece per value");
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Fields are used in turn and start over when there are more values than fields.
        const std::size_t j = k % fields.size();
        const Field& field = fields[j];
        const std::size_t stop = j + 1 < fields.size() ? fields[j + 1].start : format.size();
        // Only the first field's piece carries the text in front of it; text between fields
        // belongs to the field before. With "A##Z#z" and three values the literals are A and Z,
        // then z, then A and Z again.
        const std::string_view before = format.substr(0, j == 0 ? field.start : 0);
        const std::string_view after = format.substr(field.end, stop - field.end);
        const std::string_view piece = (*pieces)[k];
        // The length is tested so that the front and back text cannot overlap in a short piece.
        require(piece.size() >= before.size() + after.size() && piece.starts_with(before) &&
                    piece.ends_with(after),
                "the literal text is kept around the field");
        checkField(field, values[k],
                   piece.substr(before.size(), piece.size() - before.size() - after.size()));
    }
}

}  // namespace
}  // namespace copyspeed::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace copyspeed::fuzz;
    FuzzedDataProvider input(data, size);
    const int count = input.ConsumeIntegralInRange<int>(1, 4);
    std::vector<double> field_values;
    for (int i = 0; i < count; ++i) {
        const double value = consumeValue(input);
        // A dropped value is not replaced, so fewer than count values may remain.
        if (!std::isfinite(value)) {
            continue;
        }
        checkFreeFormat(value);
        const double magnitude = std::fabs(value);
        // Zero is named separately because it lies below MAGNITUDE_MIN.
        if (magnitude == 0.0 || (magnitude >= MAGNITUDE_MIN && magnitude <= MAGNITUDE_MAX)) {
            field_values.push_back(value);
        }
    }
    if (field_values.empty()) {
        return 0;
    }
    std::string format;
    // The test for remaining bytes is needed because an exhausted provider keeps returning 0,
    // which would add '#' up to the length limit.
    while (input.remaining_bytes() > 0 && format.size() < FORMAT_LENGTH_MAX) {
        format += formatCharacter(input.ConsumeIntegral<std::uint8_t>());
    }
    checkPictureFormat(format, field_values);
    return 0;
}
