/*
 * Sorts a text that was read into a verdict and turns the places of illegal characters into lines
 * to show. The checks run in a fixed order, so a text both too long and illegal counts as too
 * long.
 */
#include "send/send_text.hpp"

#include <utility>

#include "copy/check_lines.hpp"
#include "copy/copy_check.hpp"
#include "copy/morse_code.hpp"
#include "lines/print_item.hpp"

namespace copyspeed {

SendText checkSendText(CopyFile file) {
    SendText checked;
    if (file.too_long) {
        checked.verdict = TextVerdict::too_long;
        return checked;
    }
    checked.illegal = illegalPositions(file.copy);
    if (!checked.illegal.empty()) {
        checked.verdict = TextVerdict::illegal;
        return checked;
    }
    if (file.copy.find_first_not_of(BLANK) == std::string::npos) {
        checked.verdict = TextVerdict::nothing_to_send;
        return checked;
    }
    checked.text = std::move(file.copy);
    return checked;
}

std::vector<std::string> illegalLines(const std::vector<std::size_t>& positions) {
    std::vector<std::string> lines;
    lines.reserve(positions.size());
    for (const std::size_t index : positions) {
        std::string line = lineText(illegalPositionLine(index));
        // For a line of blanks alone the search gives npos, and npos + 1 is 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace copyspeed
