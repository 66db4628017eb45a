/*
 * Reads a screen's rows, counted from 1, into strings for tests to compare.
 */
#include "tests/support/scripted_terminal.hpp"

#include <array>

namespace copyspeed::test_support {

std::string rowString(const Screen& screen, int row) {
    std::array<char, SCREEN_COLUMNS> buffer{};
    std::string text(rowText(screen, row, buffer));
    // On a blank row npos + 1 wraps to 0, so everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> screenRows(const Screen& screen) {
    std::vector<std::string> rows;
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        rows.push_back(rowString(screen, r));
    }
    return rows;
}

}  // namespace copyspeed::test_support
