// Input: one entered line of at most 255 bytes, read as a number item and as a text item.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/text_console.hpp"
#include "fuzz/fuzz_check.hpp"
#include "numbers/entry_items.hpp"
#include "numbers/extended.hpp"

namespace copyspeed::fuzz {
namespace {

constexpr int DOUBLE_DIGITS = 53;
// Below this magnitude a double keeps every bit of a value near the 16-bit range.
constexpr double SMALL = 65536.0;
// Safely inside -32768..32767, where rounding cannot fall out of range.
constexpr double INSIDE_INT16 = 32000.0;

// Compares directly because std::isdigit is undefined for the negative values a char may have.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// toDouble rounds nothing when the significand fits in a double's 53 bits.
bool fitsInDouble(const Extended& value) {
    // 64 - 53 = 11, so the low 11 bits of the significand must all be 0.
    return value.isZero() || std::countr_zero(value.significand) >= 64 - DOUBLE_DIGITS;
}

// A number rewritten for strtod, which serves as a second, independent reading of the entry.
struct PlainDecimal {
    std::string text;   // as strtod reads it
    bool zero = false;  // every digit is 0
};

// The plain decimal number at the start of `text` (sign, digits, point, exponent), or nothing when
// it has more significant digits than the entry keeps or an exponent too long for a double.
std::optional<PlainDecimal> plainDecimal(std::string_view text) {
    std::size_t position = 0;
    std::string number;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        number += text[position++];
    }
    int significant = 0;
    bool any_digit = false;
    // Runs once before the point and once after it, with one count for both. Leading zeros do not
    // count: 0.0012 has 2 significant digits, 100 has 3.
    const auto digits = [&] {
        for (; position < text.size() && isDigit(text[position]); ++position) {
            any_digit = true;
            if (significant > 0 || text[position] != '0') {
                ++significant;
            }
            number += text[position];
        }
    };
    digits();
    if (position < text.size() && text[position] == '.') {
        number += text[position++];
        digits();
    }
    // A lone sign or point has no digit and is no number to compare.
    if (!any_digit || significant > DECIMAL_DIGITS) {
        return std::nullopt;
    }
    if (position < text.size() &&
        std::string_view("EeDd").find(text[position]) != std::string_view::npos) {
        // The letter is always written as E, because strtod does not take D as an exponent.
        std::string exponent = "E";
        ++position;
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
            exponent += text[position++];
        }
        std::size_t exponent_digits = 0;
        for (; position < text.size() && isDigit(text[position]); ++position, ++exponent_digits) {
            exponent += text[position];
        }
        // Three digits may still be out of a double's range, as in 1E400; the isnormal test in
        // checkNumber passes over those.
        if (exponent_digits > 3) {
            return std::nullopt;
        }
        // A letter with no digits after it is left out, so 5E+ is compared as 5.
        if (exponent_digits > 0) {
            number += exponent;
        }
    }
    return PlainDecimal{number, significant == 0};
}

// Holds the parsed value against its own form, nearbyint, a cast to float and strtod. Each
// comparison is made only where the reference is exact or its error is known, so that a failure
// points at the number code and not at the check.
void checkNumber(std::string_view line) {
    const Extended value = parseNumberItem(line);
    if (value.isZero()) {
        require(value.significand == 0, "zero has significand 0");
    } else {
        // The top bit must be set, so each non-zero magnitude has one form only.
        require((value.significand >> 63) == 1, "a non-zero value is normalized");
    }
    const float single = toFloat(value);
    require(!std::isnan(single), "single-precision rounding never gives NaN");

    const double number = toDouble(value);
    const std::optional<std::int16_t> integer = roundToInt16(value);
    // Here number is the exact value, so ties can be checked: 2.5 must give 2, and 32767.5 rounds
    // to 32768 and must be refused.
    if (fitsInDouble(value) && std::fabs(number) < SMALL) {
        const double expected = std::nearbyint(number);  // ties to even
        if (expected >= -32768.0 && expected <= 32767.0) {
            require(integer && *integer == expected, "16-bit rounding is half to even");
        } else {
            require(!integer, "16-bit rounding refuses what is out of range");
        }
    } else if (std::fabs(number) <= INSIDE_INT16) {
        require(integer && std::fabs(*integer - number) <= 0.5 + 1e-9,
                "16-bit rounding gives a neighbouring integer");
    }
    // Both conditions are needed: an inexact double would be rounded twice on its way to float,
    // and the cast is not defined for values outside float's range.
    if (fitsInDouble(value) && std::fabs(number) <= FLT_MAX) {
        require(single == static_cast<float>(number), "single rounding is to nearest even");
    }

    const std::size_t start = line.find_first_not_of(" \t\n");
    const std::string_view text = start == std::string_view::npos ? "" : line.substr(start);
    if (!text.empty() && text.front() == '&') {
        require(fitsInDouble(value) && number == std::trunc(number) && number >= -32768.0 &&
                    number <= 32767.0,
                "an & form is a 16-bit integer");
        // What follows compares decimal text, which an & form is not.
        return;
    }
    if (const std::optional<PlainDecimal> decimal = plainDecimal(text)) {
        const double reference = std::strtod(decimal->text.c_str(), nullptr);
        // Stands outside the isnormal test, since a reference of 0 is not normal.
        require(!decimal->zero || value.isZero(), "an entry of zeros is 0");
        if (std::isnormal(reference)) {
            // The entry rounds to 64 bits and toDouble again to 53, so one step apart at most.
            require(number == reference || number == std::nextafter(reference, INFINITY) ||
                        number == std::nextafter(reference, -INFINITY),
                    "a plain decimal entry has the value strtod gives");
        }
    } else if (text.empty() || (!isDigit(text.front()) && text.front() != '.' &&
                                text.front() != '+' && text.front() != '-')) {
        // Text that begins with a digit, point or sign is left unchecked here, because
        // plainDecimal also gives nothing for numbers that are merely too long.
        require(value.isZero(), "what is no number gives 0");
    }
}

// The item is compared with the line it came from: it must be an unchanged piece of it, beginning
// at the first character that is not a blank, or just after an opening quote.
void checkText(std::string_view line) {
    const std::string item = parseTextItem(line);
    const std::size_t start = line.find_first_not_of(" \t\n");
    if (start == std::string_view::npos) {
        require(item.empty(), "a blank line gives the empty text");
        return;
    }
    if (line[start] == '"') {
        // When the quote is the last character, start + 1 equals the line's size, which substr
        // allows and answers with an empty view.
        require(line.substr(start + 1, item.size()) == item, "a quoted text is taken as typed");
        require(item.find('"') == std::string::npos, "a quoted text ends at its quote");
        return;
    }
    require(line.substr(start, item.size()) == item, "a text item is taken as typed");
    require(item.find(',') == std::string::npos, "a text item ends at a comma");
    // The size is compared first so that the index stays inside the line. For "ab ,c" the item
    // must be "ab " with its trailing blank, as the comma has to follow directly.
    require(start + item.size() == line.size() || line[start + item.size()] == ',',
            "a text item runs to the comma or the end");
}

}  // namespace
}  // namespace copyspeed::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > copyspeed::LINE_LIMIT) {
        return 0;
    }
    // The view carries the length along, as the fuzzer's buffer has no terminating zero.
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    copyspeed::fuzz::checkNumber(line);
    copyspeed::fuzz::checkText(line);
    return 0;
}
