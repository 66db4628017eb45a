/*
 * Turns one typed line into the value of a single entry item, either a number or a text. Both
 * public parsers first drop leading blanks and then choose a form by the first character. Numbers
 * starting with "&" go to the based-integer reader and the rest to the decimal reader; text is
 * either quoted or runs to a comma. Parsing stops quietly at the first character that does not
 * fit, and a number without digits yields a default Extended, so callers get no error signal.
 */
#include "console/entry_items.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace copyspeed {
namespace {

// Clamping at each digit keeps the written exponent from overflowing, however many digits follow
// the letter.
constexpr std::int64_t EXPONENT_CAP = 9999;

std::string_view skipLeadingSpace(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t\n");
    return start == std::string_view::npos ? std::string_view{} : line.substr(start);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of c as a digit of the base, or nothing.
std::optional<std::uint32_t> digitOfBase(char c, std::uint32_t base) {
    // Starting at the base itself makes any character that is not a digit fail the range check
    // below.
    std::uint32_t digit = base;
    if (isDigit(c)) {
        digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<std::uint32_t>(c - 'a' + 10);
    }
    if (digit >= base)
        return std::nullopt;
    return digit;
}

// The digits after "&", with their base letter if any, as a 16-bit two's complement integer.
Extended parseBasedInteger(std::string_view text) {
    // Octal holds with or without a letter: "&17" and "&O17" both give 15.
    std::uint32_t base = 8;
    std::size_t position = 0;
    if (!text.empty()) {
        switch (text.front()) {
            case 'H':
            case 'h':
                base = 16;
                position = 1;
                break;
            case 'O':
            case 'o':
            case 'Q':
            case 'q':
                position = 1;
                break;
            case 'B':
            case 'b':
                base = 2;
                position = 1;
                break;
            default:
                break;
        }
    }
    std::uint32_t value = 0;
    bool any_digit = false;
    for (; position < text.size(); ++position) {
        const std::optional<std::uint32_t> digit = digitOfBase(text[position], base);
        if (!digit)
            break;
        value = value * base + *digit;
        // Checked after each digit, so the next multiplication, at most 0xFFFF * 16 + 15, still
        // fits in 32 bits.
        if (value > 0xFFFF)
            return {};
        any_digit = true;
    }
    if (!any_digit)
        return {};
    // The upper half wraps to negative: &H7FFF is 32767, &H8000 is -32768 and &HFFFF is -1.
    return extendedFromInt(value >= 0x8000 ? std::int64_t{value} - 0x10000 : std::int64_t{value});
}

Extended parseDecimal(std::string_view text) {
    std::size_t position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    // The value is significant * 10^exponent; digits past the 18th only move the exponent when
    // they stand before the point.
    std::string significant;
    std::int64_t exponent = 0;
    bool any_digit = false;
    // Leading zeros are not stored, but after the point they still lower the exponent: "0.0012"
    // ends as "12" with exponent -4.
    const auto take = [&](char digit, bool after_point) {
        any_digit = true;
        if (significant.empty() && digit == '0') {
            if (after_point)
                --exponent;
        } else if (significant.size() < DECIMAL_DIGITS) {
            significant += digit;
            if (after_point)
                --exponent;
        } else if (!after_point) {
            // A dropped digit before the point still counts as a factor of ten; the value is cut,
            // not rounded.
            ++exponent;
        }
    };
    for (; position < text.size() && isDigit(text[position]); ++position) {
        take(text[position], false);
    }
    if (position < text.size() && text[position] == '.') {
        for (++position; position < text.size() && isDigit(text[position]); ++position) {
            take(text[position], true);
        }
    }
    // Rejects an empty item, a lone sign and a lone point, while "5." and ".5" pass.
    if (!any_digit)
        return {};

    if (position < text.size() &&
        std::string_view("EeDd").find(text[position]) != std::string_view::npos) {
        ++position;
        bool exponent_negative = false;
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
            exponent_negative = text[position] == '-';
            ++position;
        }
        // Without digits the letter is no exponent and the mantissa stands alone.
        std::int64_t written = 0;
        for (; position < text.size() && isDigit(text[position]); ++position) {
            written = std::min(written * 10 + (text[position] - '0'), EXPONENT_CAP);
        }
        // Adds to the shift from the point: "1.5E3" is 15 with exponent -1 + 3 = 2.
        exponent += exponent_negative ? -written : written;
    }
    return extendedFromDecimal(negative, significant, static_cast<std::int32_t>(exponent));
}

}  // namespace

Extended parseNumberItem(std::string_view line) {
    const std::string_view text = skipLeadingSpace(line);
    // The "&" must come first; after a sign it reaches the decimal reader, which finds no digits.
    if (!text.empty() && text.front() == '&')
        return parseBasedInteger(text.substr(1));
    return parseDecimal(text);
}

std::string parseTextItem(std::string_view line) {
    const std::string_view text = skipLeadingSpace(line);
    if (!text.empty() && text.front() == '"') {
        const std::string_view quoted = text.substr(1);
        // Commas inside quotes are kept, and whatever follows the closing quote is ignored.
        // Without a closing quote, find gives npos and the rest of the line is taken.
        return std::string(quoted.substr(0, quoted.find('"')));
    }
    // Blanks before the comma stay in the text.
    return std::string(text.substr(0, text.find(',')));
}

}  // namespace copyspeed
