/*
 * Turns doubles into text in three styles: free format with at most seven significant digits, a
 * fixed number of decimals, and picture fields made of '#'. The digits come from decimalDigits and
 * are rounded as characters, so a carry is handled as text by incrementNumeral and its callers.
 * formatFixed and the picture fields share fixedNumeral and therefore round alike. formatUsing
 * locates the fields, passes each value to formatField and joins the literal text around the
 * result.
 */
#include "numbers/number_format.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "numbers/extended.hpp"

namespace copyspeed {
namespace {

constexpr int FREE_FORMAT_DIGITS = 7;

char digitChar(std::uint8_t digit) {
    return static_cast<char>('0' + digit);
}

// Adds one unit in the last place; false when the carry runs out of the first digit (every digit
// is then '0').
bool incrementNumeral(std::string& numeral) {
    for (std::size_t i = numeral.size(); i-- > 0;) {
        if (numeral[i] != '9') {
            ++numeral[i];
            return true;
        }
        numeral[i] = '0';
    }
    // An empty numeral ends here too: .5 in the field "#" has no digit to raise, and the '1' that
    // fixedNumeral then inserts is the whole result.
    return false;
}

// The value must not be zero: cutting trailing zeros would leave no digit at all. The sign is
// ignored here; formatNumber writes it.
std::string freeFormatDigits(const Extended& value) {
    const DecimalDigits decimal = decimalDigits(value);
    std::string digits;
    for (int i = 0; i < FREE_FORMAT_DIGITS; ++i) {
        digits += digitChar(decimal.digits.at(i));
    }
    std::int32_t exponent = decimal.exponent;
    // Half away from zero on the digit string: only the first dropped digit is looked at.
    if (decimal.digits.at(FREE_FORMAT_DIGITS) >= 5 && !incrementNumeral(digits)) {
        // 9999999.5 gives seven nines and a dropped 5. The carry leaves seven zeros, which become
        // "1000000" with the exponent raised from 7 to 8, and the result is "1E+7".
        digits.front() = '1';
        ++exponent;
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    const auto significant = static_cast<std::int32_t>(digits.size());
    const std::int32_t scale = exponent - significant;  // the value is digits * 10^scale

    // Used when scale is above 0 or below -7. In both cases exponent - 1 has the same sign as
    // scale, so scale can choose between "E+" and "E-". 1.5E+10 has digits "15", exponent 11 and
    // scale 9.
    const auto exponent_form = [&] {
        std::string text(1, digits.front());
        if (significant > 1) {
            text += '.';
            text.append(digits, 1);
        }
        text += scale > 0 ? "E+" : "E-";
        text += std::to_string(std::abs(exponent - 1));
        return text;
    };
    if (scale == 0) {
        return digits;
    }
    if (scale > 0) {
        if (significant + scale > FREE_FORMAT_DIGITS) {
            return exponent_form();
        }
        return digits + std::string(static_cast<std::size_t>(scale), '0');
    }
    const std::int32_t fraction = -scale;
    // The limit counts the places after the point, leading zeros included, not the magnitude:
    // .0000001 needs 7 and stays plain, while .01234567 needs 8 and becomes 1.234567E-2.
    if (fraction > FREE_FORMAT_DIGITS) {
        return exponent_form();
    }
    if (significant > fraction) {
        const auto point = static_cast<std::size_t>(significant - fraction);
        digits.insert(point, 1, '.');
        return digits;
    }
    digits.insert(0, static_cast<std::size_t>(fraction - significant), '0');
    digits.insert(0, 1, '.');
    return digits;
}

struct Field {
    std::size_t start = 0;
    std::size_t end = 0;  // one past the field's last character
    int integer_positions = 0;
    int fraction_positions = 0;
    bool has_point = false;
};

std::size_t countHashes(std::string_view format, std::size_t from) {
    std::size_t end = from;
    while (end < format.size() && format[end] == '#') {
        ++end;
    }
    return end - from;
}

// A "." belongs to a field only between two "#".
std::optional<Field> findField(std::string_view format, std::size_t from) {
    const std::size_t start = format.find('#', from);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    Field field;
    field.start = start;
    const std::size_t integer = countHashes(format, start);
    field.integer_positions = static_cast<int>(integer);
    field.end = start + integer;
    // The length is tested first because the point may be the last character. In "##." the point
    // is literal text after the field.
    if (field.end + 1 < format.size() && format[field.end] == '.' && format[field.end + 1] == '#') {
        const std::size_t fraction = countHashes(format, field.end + 1);
        field.has_point = true;
        field.fraction_positions = static_cast<int>(fraction);
        field.end += 1 + fraction;
    }
    return field;
}

// A value's integer digits and `fraction_positions` digits after the point as one numeral,
// rounded half away from zero on its decimal digits. Below 1 the numeral starts at the point, and
// for a magnitude below 0.1 with leading zeros; a carry out of the first digit lengthens it.
struct FixedNumeral {
    bool negative = false;
    int integer_digits = 0;  // before rounding
    std::string numeral;
    int rounded_digits = 0;  // the numeral's digits before the point, after rounding
};

FixedNumeral fixedNumeral(double number, int fraction_positions) {
    const Extended value = extendedFromDouble(number);
    FixedNumeral fixed;
    fixed.negative = value.negative && !value.isZero();
    const DecimalDigits decimal = decimalDigits(value);
    // Zero comes with exponent 1. Using 0 gives it no integer digits, like other values below 1,
    // and leaves the 0 before the point to the callers.
    const std::int64_t exponent = value.isZero() ? 0 : decimal.exponent;
    // Positions outside the 18 digits read as 0. Those in front are the zeros after the point of a
    // small value: .05 has exponent -1, so two decimals take positions -1 and 0 and give "05".
    // Those behind fill up very large values.
    const auto digit_at = [&](std::int64_t index) -> std::uint8_t {
        return index >= 0 && index < DECIMAL_DIGITS
                   ? decimal.digits.at(static_cast<std::size_t>(index))
                   : 0;
    };

    fixed.integer_digits = static_cast<int>(std::max<std::int64_t>(exponent, 0));
    const std::int64_t first = exponent - fixed.integer_digits;  // the numeral's first digit
    const int length = fixed.integer_digits + fraction_positions;
    for (int i = 0; i < length; ++i) {
        fixed.numeral += digitChar(digit_at(first + i));
    }
    // 9.96 at one decimal starts as "99" with 6 dropped; the carry leaves "00", the inserted '1'
    // makes "100", and rounded_digits becomes 2 while integer_digits stays 1.
    if (digit_at(first + length) >= 5 && !incrementNumeral(fixed.numeral)) {
        fixed.numeral.insert(0, 1, '1');
    }
    fixed.rounded_digits = static_cast<int>(fixed.numeral.size()) - fraction_positions;
    return fixed;
}

std::string formatField(const Field& field, double number) {
    const auto [negative, integer_digits, numeral, rounded_digits] =
        fixedNumeral(number, field.fraction_positions);
    const int available = field.integer_positions - (negative ? 1 : 0);
    // One percent sign marks an integer part too long before rounding, another a digit added by
    // rounding that does not fit. 99.5 gives "%100" in "##" and "%%100" in "#", but 9.5 fits "##"
    // as "10".
    int percents = 0;
    if (integer_digits > available) {
        ++percents;
    }
    if (rounded_digits > std::max(integer_digits, available)) {
        ++percents;
    }

    std::string text = negative ? "-" : "";
    // The 0 needs a free position, and a minus sign uses one up: in "#.##", .25 becomes "0.25" and
    // -.25 becomes "-.25".
    if (rounded_digits == 0 && available > 0) {
        text += '0';
    } else {
        text += numeral.substr(0, static_cast<std::size_t>(rounded_digits));
    }
    if (field.has_point) {
        text += '.';
        text.append(numeral, static_cast<std::size_t>(rounded_digits));
    }
    const std::size_t width = field.end - field.start;
    if (text.size() < width) {
        text.insert(0, width - text.size(), ' ');
    }
    // Percent signs are added to the width. A field that gets one is already too long for padding,
    // so no blanks follow them.
    text.insert(0, static_cast<std::size_t>(percents), '%');
    return text;
}

}  // namespace

std::string formatNumber(double value) {
    const Extended number = extendedFromDouble(value);
    // Also catches -0, which prints without a minus sign.
    if (number.isZero()) {
        return " 0 ";
    }
    std::string item(1, number.negative ? '-' : ' ');
    item += freeFormatDigits(number);
    item += ' ';
    return item;
}

std::string formatFixed(double value, int fraction_positions) {
    const FixedNumeral fixed = fixedNumeral(value, fraction_positions);
    const auto point = static_cast<std::size_t>(fixed.rounded_digits);
    std::string text = fixed.negative ? "-" : "";
    // With no field width to respect, a value below 1 gets its 0 even when negative.
    text += point == 0 ? "0" : fixed.numeral.substr(0, point);
    if (fraction_positions > 0) {
        text += '.';
        text.append(fixed.numeral, point);
    }
    return text;
}

std::optional<std::vector<std::string>> formatUsing(std::string_view format,
                                                    std::span<const double> values) {
    if (!findField(format, 0)) {
        return std::nullopt;
    }
    std::vector<std::string> pieces;
    std::size_t position = 0;  // always the start of the format or of a field
    for (const double value : values) {
        // value() cannot fail: the format is known to hold a field, and position is 0 or the start
        // of one.
        const Field field = findField(format, position).value();
        const std::optional<Field> next = findField(format, field.end);
        const std::size_t stop = next ? next->start : format.size();
        std::string piece(format.substr(position, field.start - position));
        piece += formatField(field, value);
        piece += format.substr(field.end, stop - field.end);
        pieces.push_back(std::move(piece));
        // After the last field the format starts again, leading text included. "A## B# C" with 1,
        // 2, 3 gives "A 1 B", "2 C", "A 3 B".
        position = next ? next->start : 0;
    }
    return pieces;
}

}  // namespace copyspeed
