/*
 * Builds the items of a printed line and formats them. itemTexts holds the formatting rules and
 * reports an item it cannot write as a fault, while lineText joins the pieces and turns any fault
 * into an exception.
 */
#include "lines/print_item.hpp"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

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

ItemTexts itemTexts(const PrintItem& item) {
    switch (item.kind) {
        case PrintItem::Kind::text:
            return {{item.text}};
        case PrintItem::Kind::number:
            // front() needs a value to be there; numberItem puts in exactly one.
            if (!std::isfinite(item.values.front())) {
                return {{}, PrintFault::not_finite};
            }
            return {{formatNumber(item.values.front())}};
        case PrintItem::Kind::picture:
            // No result from formatUsing becomes the no_field fault.
            if (std::optional<std::vector<std::string>> pieces =
                    formatUsing(item.text, item.values)) {
                return {std::move(*pieces)};
            }
            return {{}, PrintFault::no_field};
    }
    return {};
}

std::string lineText(const PrintLine& line) {
    std::string text;
    for (const PrintItem& item : line) {
        const ItemTexts texts = itemTexts(item);
        if (texts.fault != PrintFault::none) {
            // The throw drops the text joined so far, so a caller gets the whole line or none.
            throw std::invalid_argument("an item of the line cannot be written");
        }
        for (const std::string& piece : texts.pieces) {
            text += piece;
        }
    }
    return text;
}

}  // namespace copyspeed
