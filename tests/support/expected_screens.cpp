/*
 * Looks up a named screen in one long text and returns its rows or its cursor for tests to compare
 * with. A screen is a heading in square brackets followed by lines of the form row|text or
 * cursor|row|column. Both public functions search the text afresh on each call, and a wrong name
 * or a malformed line throws instead of giving an empty result.
 */
#include "tests/support/expected_screens.hpp"

#include <stdexcept>
#include <utility>

#include "console/screen.hpp"
#include "tests/support/expected_screens_text.hpp"

namespace copyspeed::test_support {
namespace {

// The next line of the text, taken off its front.
std::string_view takeLine(std::string_view& text) {
    // Without a newline the whole rest is the line and the text becomes empty, so repeated calls
    // always come to an end.
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

// The lines of the screen of that name, from the one after its heading to the blank line or the
// end of the file that ends it.
std::vector<std::string_view> screenLines(std::string_view name) {
    std::string heading = "[";
    heading += name;
    heading += ']';
    std::string_view text = EXPECTED_SCREENS_TEXT;
    bool found = false;
    while (!found && !text.empty()) {
        found = takeLine(text) == heading;
    }
    if (!found) {
        heading += " is no screen of tests/support/screens.txt";
        throw std::out_of_range(heading);
    }
    std::vector<std::string_view> lines;
    // An empty line ends the screen, and so does the end of the text, where takeLine returns an
    // empty view. A blank row must therefore still be written with its number and bar.
    for (std::string_view line = takeLine(text); !line.empty(); line = takeLine(text)) {
        lines.push_back(line);
    }
    return lines;
}

// A line's text before its first bar, and the rest after the bar.
std::pair<std::string_view, std::string_view> splitAtBar(std::string_view line) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
        std::string message = "no | in the line ";
        message += line;
        throw std::invalid_argument(message);
    }
    return {line.substr(0, bar), line.substr(bar + 1)};
}

int number(std::string_view digits) {
    return std::stoi(std::string(digits));
}

// The search goes on behind the inserted value, so a value that contains its own key cannot loop
// forever. Values are applied in order, and a placeholder without a value stays as it is.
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
    // Rows the screen does not list stay empty strings.
    std::vector<std::string> rows(SCREEN_ROWS);
    for (const std::string_view line : screenLines(name)) {
        const auto [row, text] = splitAtBar(line);
        if (row == "cursor") {
            continue;
        }
        // A row number of 0 or beyond the screen makes at() throw.
        std::string& shown = rows.at(static_cast<std::size_t>(number(row) - 1));
        shown = text;
        fillIn(shown, values);
    }
    return rows;
}

ScreenCursor expectedCursor(std::string_view name) {
    for (const std::string_view line : screenLines(name)) {
        const auto [kind, place] = splitAtBar(line);
        if (kind == "cursor") {
            // The rest after the first bar is split again: cursor|3|7 gives the place 3|7, then
            // row 3 and column 7.
            const auto [row, column] = splitAtBar(place);
            return {number(row), number(column)};
        }
    }
    std::string message = "no cursor for the screen ";
    message += name;
    throw std::out_of_range(message);
}

}  // namespace copyspeed::test_support
