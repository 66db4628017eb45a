#include "tests/support/expected_screens.hpp"

#include <stdexcept>

#include "console/screen.hpp"
#include "tests/support/expected_screens_text.hpp"

namespace copyspeed::test_support {
namespace {

// The next line of the text, taken off its front.
std::string_view takeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

void fillIn(std::string& text, std::initializer_list<ScreenValue> values) {
    for (const ScreenValue& value : values) {
        std::string key = "{";
        key += value.name;
        key += '}';
        for (std::size_t at = text.find(key); at != std::string::npos;
             at = text.find(key, at + value.value.size())) {
            text.replace(at, key.size(), value.value);
        }
    }
}

}  // namespace

std::vector<std::string> expectedScreen(std::string_view name,
                                        std::initializer_list<ScreenValue> values) {
    std::string heading = "[";
    heading += name;
    heading += ']';
    std::string_view text = EXPECTED_SCREENS_TEXT;
    bool found = false;
    while (!found && !text.empty()) {
        found = takeLine(text) == heading;
    }
    if (!found) {
        throw std::out_of_range("no screen " + heading + " in tests/support/screens.txt");
    }
    std::vector<std::string> rows(SCREEN_ROWS);
    for (std::string_view line = takeLine(text); !line.empty() && line.front() != '[';
         line = takeLine(text)) {
        if (line.front() == '#') {
            continue;
        }
        const std::size_t bar = line.find('|');
        const int row = std::stoi(std::string(line.substr(0, bar)));
        std::string& shown = rows.at(static_cast<std::size_t>(row - 1));
        shown = line.substr(bar + 1);
        fillIn(shown, values);
    }
    return rows;
}

}  // namespace copyspeed::test_support
