#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace copyspeed {

// One item of a printed line: a text, a number in free format, or values in a picture format.
// The screens write each item through the console; a batch report joins them into one text.
struct PrintItem {
    enum class Kind : std::uint8_t { text, number, picture };
    Kind kind = Kind::text;
    std::string text;            // the text, or the picture format
    std::vector<double> values;  // a number: its value; a picture format: one value per field
};

using PrintLine = std::vector<PrintItem>;

PrintItem textItem(std::string_view text);
PrintItem numberItem(double value);
PrintItem pictureItem(std::string_view format, std::initializer_list<double> values);

// What keeps an item from being printed: a number that is not finite, a picture format without
// a field.
enum class PrintFault : std::uint8_t { none, not_finite, no_field };

struct ItemTexts {
    std::vector<std::string> pieces;  // written one after the other
    PrintFault fault = PrintFault::none;
};

// The texts that write `item`: a text as it is, a number in free format, a picture format's
// pieces as it writes its values. No pieces when there is a fault.
ItemTexts itemTexts(const PrintItem& item);

// The line as it reads on a row wide enough for it: its items one after the other. A picture
// format must hold a field, and a number must be finite (std::invalid_argument otherwise).
std::string lineText(const PrintLine& line);

}  // namespace copyspeed
