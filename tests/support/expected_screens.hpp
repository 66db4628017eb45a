#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace copyspeed::test_support {

// What a {NAME} in an expected screen's text is filled in with.
struct ScreenValue {
    std::string_view name;
    std::string value;
};

// The 25 rows of the screen of that name in tests/support/screens.txt, the file the Python tests
// read, each without the blanks at its end and with its {NAME}s filled in from the values.
// Throws std::out_of_range for a name the file lacks.
std::vector<std::string> expectedScreen(std::string_view name,
                                        std::initializer_list<ScreenValue> values = {});

}  // namespace copyspeed::test_support
