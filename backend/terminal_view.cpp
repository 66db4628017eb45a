#include "backend/terminal_view.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "backend/escape_sequences.hpp"
#include "backend/screen_text.hpp"

namespace copyspeed {
namespace {

// The notice shown instead of the screen, in the terminal's default colours.
void appendTooSmallNotice(TerminalSize size, std::string& out) {
    out += escape::DEFAULT_RENDITION;
    out += escape::CURSOR_HOME;
    out += escape::CLEAR_TERMINAL;
    int row = 1;
    for (const std::string& line : tooSmallNoticeLines(size)) {
        escape::appendCursorPosition(row, 1, out);
        out += line;
        ++row;
    }
}

}  // namespace

// Broken at blanks to fit, as the terminal does not wrap.
std::vector<std::string> tooSmallNoticeLines(TerminalSize size) {
    const std::string text = "copyspeed needs a terminal of at least " +
                             std::to_string(SCREEN_COLUMNS) + " x " + std::to_string(SCROLL_ROWS) +
                             " (this one is " + std::to_string(size.columns) + " x " +
                             std::to_string(size.rows) + "). Please enlarge it.";
    std::vector<std::string> lines;
    const auto width = static_cast<std::size_t>(std::max(size.columns, 1));
    std::string_view rest = text;
    for (int row = 1; row <= size.rows && !rest.empty(); ++row) {
        std::size_t length = rest.size();
        if (length > width) {
            const std::size_t blank = rest.rfind(' ', width);
            length = blank == std::string_view::npos || blank == 0 ? width : blank;
        }
        lines.emplace_back(rest.substr(0, length));
        rest.remove_prefix(length);
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
    }
    return lines;
}

void TerminalView::resize(TerminalSize size) {
    size_ = size;
    fits_ = screenFits(size);
    notice_shown_ = false;
    clear_before_frame_ = true;
    invalidateFrame(frame_);
    frame_.rows = shownScreenRows(size.rows);
}

void TerminalView::appendFrame(const Screen& screen, std::string& out) {
    if (fits_) {
        if (clear_before_frame_) {
            // Blank beyond the 80 x 25 cells too; the frame then draws every cell.
            out += escape::DEFAULT_RENDITION;  // the terminal's colours for the blank
            out += escape::CLEAR_TERMINAL;
            clear_before_frame_ = false;
        }
        renderFrame(screen, frame_, out);
    } else if (!notice_shown_) {
        appendTooSmallNotice(size_, out);
        notice_shown_ = true;
    }
}

void TerminalView::appendCroppedScreen(const Screen& screen, std::string& out) const {
    // Autowrap is off, so each row is cut at the terminal's width.
    const int rows = croppedScreenRows(size_);
    const int columns = std::min(SCREEN_COLUMNS, size_.columns);
    out += escape::DEFAULT_RENDITION;
    out += escape::CURSOR_HOME;
    out += escape::CLEAR_TERMINAL;
    for (int row = 1; row <= rows; ++row) {
        escape::appendCursorPosition(row, 1, out);
        appendRowText(screen, row, columns, out);
    }
    escape::appendCursorPosition(std::max(rows, 0) + 1, 1, out);
}

void TerminalView::appendWayOut(const Screen& screen, std::string& out) const {
    int last_shown = 0;
    std::string text;
    for (int row = 1; row <= frame_.rows; ++row) {
        text.clear();
        appendRowText(screen, row, SCREEN_COLUMNS, text);
        if (!text.empty()) {
            last_shown = row;
        }
    }
    if (last_shown < size_.rows) {
        escape::appendCursorPosition(last_shown + 1, 1, out);
        return;
    }
    // A line feed on the last row scrolls; the line it brings in takes the terminal's colours.
    escape::appendCursorPosition(size_.rows, 1, out);
    out += escape::DEFAULT_RENDITION;
    out += '\n';
}

}  // namespace copyspeed
