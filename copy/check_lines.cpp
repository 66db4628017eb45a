/*
 * Words the two reports on a copy, one as print items and one as a plain string.
 */
#include "copy/check_lines.hpp"

#include "copy/copy_text.hpp"

namespace copyspeed {

// The index counts from 0, so index 4 is shown as 5.
PrintLine illegalPositionLine(std::size_t index) {
    return {textItem("The "), numberItem(static_cast<double>(index + 1)),
            textItem("th character is illegal.")};
}

std::string copyTooLongLine() {
    return "Copy has exceeded " + std::to_string(COPY_LIMIT) + " chars. Abend.";
}

}  // namespace copyspeed
