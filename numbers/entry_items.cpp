#include "numbers/entry_items.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <system_error>

namespace copyspeed {
namespace {

constexpr std::int64_t EXPONENT_CAP = 9999;

std::string_view skipLeadingSpace(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t\n");
    return start == std::string_view::npos ? std::string_view{} : line.substr(start);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number item read from the start of a text: its value, how many characters it took, and
// whether they were a number at all (a value that is no number reads as 0).
struct ScannedNumber {
    Extended value;
    std::size_t length = 0;
    bool number = false;
};

// The digits after "&", with their base letter if any, as a 16-bit two's complement integer. No
// digit, or a value of more than 16 bits, gives 0.
ScannedNumber scanBasedInteger(std::string_view text) {
    const char* const start = text.data();
    int base = 8;
    if (!text.empty()) {
        switch (text.front()) {
            case 'H':
            case 'h':
                base = 16;
                text.remove_prefix(1);
                break;
            case 'O':
            case 'o':
            case 'Q':
            case 'q':
                text.remove_prefix(1);
                break;
            case 'B':
            case 'b':
                base = 2;
                text.remove_prefix(1);
                break;
            default:
                break;
        }
    }
    // Unsigned, so that a sign is no digit; letters of either case are hexadecimal digits.
    std::uint32_t value = 0;
    const std::from_chars_result read =
        std::from_chars(text.data(), text.data() + text.size(), value, base);
    const auto length = static_cast<std::size_t>(read.ptr - start);
    if (read.ec != std::errc{} || value > 0xFFFF) {
        return {.value = {}, .length = length, .number = false};
    }
    return {.value = extendedFromInt(value >= 0x8000 ? std::int64_t{value} - 0x10000
                                                     : std::int64_t{value}),
            .length = length,
            .number = true};
}

ScannedNumber scanDecimal(std::string_view text) {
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
    const auto take = [&](char digit, bool after_point) {
        any_digit = true;
        if (significant.empty() && digit == '0') {
            if (after_point) {
                --exponent;
            }
        } else if (significant.size() < DECIMAL_DIGITS) {
            significant += digit;
            if (after_point) {
                --exponent;
            }
        } else if (!after_point) {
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
    if (!any_digit) {
        return {};
    }

    const std::size_t mantissa_end = position;
    if (position < text.size() &&
        std::string_view("EeDd").find(text[position]) != std::string_view::npos) {
        ++position;
        bool exponent_negative = false;
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
            exponent_negative = text[position] == '-';
            ++position;
        }
        // Without digits the letter is no exponent and the mantissa stands alone.
        const std::size_t digits_start = position;
        std::int64_t written = 0;
        for (; position < text.size() && isDigit(text[position]); ++position) {
            written = std::min(written * 10 + (text[position] - '0'), EXPONENT_CAP);
        }
        exponent += exponent_negative ? -written : written;
        if (position == digits_start) {
            position = mantissa_end;
        }
    }
    return {
        .value = extendedFromDecimal(negative, significant, static_cast<std::int32_t>(exponent)),
        .length = position,
        .number = true};
}

ScannedNumber scanNumberItem(std::string_view text) {
    if (!text.empty() && text.front() == '&') {
        ScannedNumber based = scanBasedInteger(text.substr(1));
        ++based.length;
        return based;
    }
    return scanDecimal(text);
}

}  // namespace

Extended parseNumberItem(std::string_view line) {
    return scanNumberItem(skipLeadingSpace(line)).value;
}

std::optional<Extended> parseWholeNumber(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(start);
    const ScannedNumber scanned = scanNumberItem(rest);
    if (!scanned.number || rest.find_first_not_of(' ', scanned.length) != std::string_view::npos) {
        return std::nullopt;
    }
    return scanned.value;
}

std::string parseTextItem(std::string_view line) {
    const std::string_view text = skipLeadingSpace(line);
    if (!text.empty() && text.front() == '"') {
        const std::string_view quoted = text.substr(1);
        return std::string(quoted.substr(0, quoted.find('"')));
    }
    return std::string(text.substr(0, text.find(',')));
}

}  // namespace copyspeed
