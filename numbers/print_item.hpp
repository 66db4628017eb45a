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

// The line as it reads on a row wide enough for it: its items one after the other, numbers as
// the formats write them. A picture format must hold a field, and a number must be finite.
std::string lineText(const PrintLine& line);

}  // namespace copyspeed
