#include "copy/copy_text.hpp"

namespace copyspeed {

CopyLine addCopyLine(CopyText& copy, std::string_view line, std::size_t limit) {
    if (line == END_MARKER) {
        return CopyLine::end_marker;
    }
    if (copy.size() + line.size() > limit) {
        return CopyLine::over_limit;
    }
    copy += line;
    return CopyLine::appended;
}

}  // namespace copyspeed
