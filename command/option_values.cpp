/*
 * Turns the text of an option into a number or into nothing, refusing the whole value rather than
 * using the part that reads well.
 */
#include "command/option_values.hpp"

#include <cstddef>
#include <string>

#include "encoding/utf8_decoder.hpp"
#include "numbers/entry_items.hpp"

namespace copyspeed {

std::optional<Extended> numberValue(std::string_view value) {
    const std::string codes = typedCodes(value);
    if (codes.size() > LINE_LIMIT) {
        return std::nullopt;
    }
    return parseWholeNumber(codes);
}

std::optional<std::int32_t> wholeNumber(std::string_view value, std::int32_t largest) {
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    value.remove_prefix(first);
    value.remove_suffix(value.size() - (value.find_last_not_of(' ') + 1));
    std::int32_t number = 0;
    for (const char digit : value) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        number = (number * 10) + (digit - '0');
        // Tested after each digit, so that a long value stops early: with a largest of 100, "1234"
        // is refused at 123. Leading zeros do no harm.
        if (number > largest) {
            return std::nullopt;
        }
    }
    return number;
}

}  // namespace copyspeed
