/*
 * Builds the items of a printed line and joins them in order into one string, with each item's
 * kind deciding how its values become text.
 */
#include "numbers/print_item.hpp"

#include <optional>

#include "numbers/number_format.hpp"

namespace copyspeed {

PrintItem textItem(std::string_view text) {
    return {PrintItem::Kind::text, std::string(text), {}};
}

PrintItem numberItem(double value) {
    return {PrintItem::Kind::number, {}, {value}};
}

PrintItem pictureItem(std::string_view format, std::initializer_list<double> values) {
    return {PrintItem::Kind::picture, std::string(format), values};
}

std::string lineText(const PrintLine& line) {
    std::string text;
    for (const PrintItem& item : line) {
        switch (item.kind) {
            case PrintItem::Kind::text:
                text += item.text;
                break;
            case PrintItem::Kind::number:
                // No separator is added, since the format brings its own blanks: text "A" then 5
                // gives "A 5 ".
                text += formatNumber(item.values.front());
                break;
            case PrintItem::Kind::picture: {
                const std::optional<std::vector<std::string>> pieces =
                    formatUsing(item.text, item.values);
                // With no field in the format, value() throws std::bad_optional_access, so no
                // partial line is returned.
                for (const std::string& piece : pieces.value()) {
                    text += piece;
                }
                break;
            }
        }
    }
    return text;
}

}  // namespace copyspeed
