/*
 * Joins typed lines into a copy, which changes only when the result is appended; reaching the
 * limit exactly is allowed.
 */
#include "copy/copy_text.hpp"

namespace copyspeed {

CopyLineOutcome addCopyLine(CopyText& copy, std::string_view line, std::size_t limit) {
    if (line == END_MARKER) {
        return CopyLineOutcome::end_marker;
    }
    if (copy.size() + line.size() > limit) {
        return CopyLineOutcome::over_limit;
    }
    copy += line;
    return CopyLineOutcome::appended;
}

}  // namespace copyspeed
