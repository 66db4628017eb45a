#include "copy/copy_text.hpp"

namespace copyspeed {

CopyLine addCopyLine(CopyText& copy, std::string_view line) {
    if (line == END_MARKER) {
        return CopyLine::end_marker;
    }
    if (copy.size() + line.size() > COPY_LIMIT) {
        return CopyLine::over_limit;
    }
    copy += line;
    return CopyLine::appended;
}

}  // namespace copyspeed
