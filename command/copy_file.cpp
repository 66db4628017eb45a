#include "command/copy_file.hpp"

#include <algorithm>
#include <utility>

#include "copy/morse_code.hpp"

namespace copyspeed {

std::size_t CopyFileReader::feed(std::string_view bytes) {
    std::size_t taken = 0;
    while (taken < bytes.size() && !settled_) {
        taken += takeText(bytes.substr(taken));
        if (taken < bytes.size() && !settled_) {
            take(static_cast<std::uint8_t>(bytes[taken]));
            ++taken;
        }
    }
    return taken;
}

// ASCII bytes other than the line ends are each their own code, and none of them can pass the
// limit while the line still has room: those go into the line at once, and only the byte after
// them goes through take.
std::size_t CopyFileReader::takeText(std::string_view bytes) {
    if (decoder_.pending()) {
        return 0;
    }
    const std::size_t used = file_.copy.size() + joint() + line_.size();
    const std::size_t room = used < limit_ ? limit_ - used : 0;
    const std::size_t limit = std::min(bytes.size(), room);
    std::size_t count = 0;
    while (count < limit) {
        const auto byte = static_cast<std::uint8_t>(bytes[count]);
        if (byte >= 0x80 || byte == LINE_FEED || byte == CARRIAGE_RETURN) {
            break;
        }
        ++count;
    }
    if (count != 0) {
        // A byte that is no line end, as take would have given each of them to it.
        line_ends_.reset();
        line_.append(bytes.data(), count);
        line_open_ = true;
    }
    return count;
}

std::size_t CopyFileReader::joint() const {
    return join_ == LineJoin::blank && lines_ > 0 ? 1 : 0;
}

CopyFile CopyFileReader::finish() {
    if (!settled_) {
        decoder_.finish(line_);
        // The last line's end brings no line after it.
        if (join_ == LineJoin::none || line_open_ || !line_.empty()) {
            endLine();
        }
        settled_ = true;
    }
    return std::move(file_);
}

void CopyFileReader::take(std::uint8_t byte) {
    const LineEnds::Byte kind = line_ends_.take(byte);
    if (kind == LineEnds::Byte::dropped) {
        return;
    }
    line_open_ = kind != LineEnds::Byte::line_end;
    // A line end cuts off a UTF-8 sequence begun before it, as any ASCII byte does.
    if (decoder_.feed(byte, line_) == Utf8Decoder::Fed::ascii) {
        if (kind == LineEnds::Byte::line_end) {
            endLine(true);
            return;
        }
        line_.push_back(static_cast<char>(byte));
    }
    // A line that can no longer be the end marker and already passes the limit is refused now,
    // so that a long line is never held whole.
    if (line_ != END_MARKER && file_.copy.size() + joint() + line_.size() > limit_) {
        endLine();
    }
}

void CopyFileReader::endLine(bool line_end) {
    line_open_ = false;
    if (joint() != 0 && line_ != END_MARKER) {
        line_.insert(line_.begin(), BLANK);
    }
    switch (addCopyLine(file_.copy, line_, limit_)) {
        case CopyLineOutcome::appended:
            line_.clear();
            ++lines_;
            if (line_end) {
                file_.line_ends.push_back(file_.copy.size());
            }
            break;
        case CopyLineOutcome::end_marker:
            settled_ = true;
            break;
        case CopyLineOutcome::over_limit:
            file_.too_long = true;
            settled_ = true;
            break;
    }
}

CopyFile readCopyFile(std::string_view bytes, std::size_t limit, LineJoin join) {
    CopyFileReader reader(limit, join);
    reader.feed(bytes);
    return reader.finish();
}

}  // namespace copyspeed
