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

// Where the cursor waits on a screen, counted from 1.
struct ScreenCursor {
    int row;
    int column;
};

// The 25 rows of the screen of that name in tests/support/screens.txt, the file the Python tests
// read, each without the blanks at its end and with its {NAME}s filled in from the values.
// Throws std::out_of_range for a name the file lacks.
std::vector<std::string> expectedScreen(std::string_view name,
                                        std::initializer_list<ScreenValue> values = {});
// Where the cursor waits on that screen. Throws std::out_of_range for a screen the file lacks.
ScreenCursor expectedCursor(std::string_view name);

}  // namespace copyspeed::test_support
