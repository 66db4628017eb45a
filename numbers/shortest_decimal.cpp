#include "numbers/shortest_decimal.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace copyspeed {
namespace {

constexpr int MAX_DIGITS = 9;  // enough for every single

// A decimal `digits` x 10^exponent, digits without a trailing zero.
struct Decimal {
    std::uint64_t digits = 0;
    int exponent = 0;
};

bool readsBackAs(Decimal decimal, float value) {
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "%llue%d",
                  static_cast<unsigned long long>(decimal.digits), decimal.exponent);
    return std::strtof(text.data(), nullptr) == value;
}

// |value| rounded to `count` significant digits, as printf rounds: to the nearest.
Decimal rounded(float magnitude, int count) {
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "%.*e", count - 1, static_cast<double>(magnitude));
    const std::string_view printed(text.data());
    Decimal decimal;
    for (const char c : printed.substr(0, printed.find('e'))) {
        if (c != '.') {
            decimal.digits = decimal.digits * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    decimal.exponent = std::atoi(printed.substr(printed.find('e') + 1).data()) - (count - 1);
    return decimal;
}

Decimal withoutTrailingZeros(Decimal decimal) {
    while (decimal.digits % 10 == 0) {
        decimal.digits /= 10;
        ++decimal.exponent;
    }
    return decimal;
}

// A decimal of `count` digits that reads back to `magnitude` (> 0), if there is one. The nearest
// reads back whenever any does, except at a power of two, where the singles below lie closer
// together than those above: there a neighbour of the nearest may read back when it does not.
std::optional<Decimal> readingBack(float magnitude, int count) {
    const Decimal nearest = rounded(magnitude, count);
    if (readsBackAs(nearest, magnitude)) {
        return nearest;
    }
    int binary_exponent = 0;
    if (std::frexp(magnitude, &binary_exponent) == 0.5F) {
        for (const std::uint64_t neighbour : {nearest.digits - 1, nearest.digits + 1}) {
            const Decimal candidate{neighbour, nearest.exponent};
            if (neighbour > 0 && readsBackAs(candidate, magnitude)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

// The fewest digits that read back to `magnitude` (> 0). A length that has one makes every longer
// length have one too, so the least is found by halving.
Decimal shortestOf(float magnitude) {
    int low = 1;  // the least length that may have one
    Decimal found = rounded(magnitude, MAX_DIGITS);
    int high = MAX_DIGITS;  // a length known to have one: `found`
    while (low < high) {
        const int middle = (low + high) / 2;
        if (const std::optional<Decimal> decimal = readingBack(magnitude, middle)) {
            found = *decimal;
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return withoutTrailingZeros(found);
}

}  // namespace

std::string shortestDecimal(float value) {
    std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0.0F) {
        return sign + "0";
    }
    const float magnitude = std::fabs(value);
    const Decimal decimal = shortestOf(magnitude);
    const std::string digits = std::to_string(decimal.digits);
    const auto count = static_cast<int>(digits.size());
    const int point = count + decimal.exponent;  // digits before the decimal point

    std::string scientific = digits.substr(0, 1);
    if (count > 1) {
        scientific += '.';
        scientific += digits.substr(1);
    }
    const int power = point - 1;
    scientific += power < 0 ? "e-" : "e+";
    if (std::abs(power) < 10) {
        scientific += '0';
    }
    scientific += std::to_string(std::abs(power));

    std::string plain;
    if (decimal.exponent >= 0) {
        // A whole number: every digit of the single's own value, as the plain notation has them.
        std::array<char, 48> whole{};
        std::snprintf(whole.data(), whole.size(), "%.0f", static_cast<double>(magnitude));
        plain = whole.data();
    } else if (point > 0) {
        plain = digits.substr(0, static_cast<std::size_t>(point)) + "." +
                digits.substr(static_cast<std::size_t>(point));
    } else {
        plain = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    }
    return sign + (plain.size() <= scientific.size() ? plain : scientific);
}

}  // namespace copyspeed
