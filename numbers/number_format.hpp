#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace copyspeed {

// The free-format item of a finite value: sign position, at most 7 significant digits (plain or
// E notation), one trailing blank. " 5 ", "-.25 ", " 9.999999E-2 ".
std::string formatNumber(double value);

// The value with `fraction_positions` digits after the point, rounded as a picture field rounds
// it, without a field's width: "20.000", "-0.500", "1234.568".
std::string formatFixed(double value, int fraction_positions);

// The pieces of a picture-format output, one per value: the literal text before the value's field,
// the field, and the literal text after it up to the next field or the end of the format. Fields
// are runs of '#' with at most one '.'. Nothing when the format holds no field.
std::optional<std::vector<std::string>> formatUsing(std::string_view format,
                                                    std::span<const double> values);

}  // namespace copyspeed
