#pragma once

#include <string>
#include <vector>

#include "backend/renderer.hpp"
#include "backend/terminal_size.hpp"
#include "console/screen.hpp"

namespace copyspeed {

// The notice that asks for a larger terminal, one line per row of a terminal of `size`.
std::vector<std::string> tooSmallNoticeLines(TerminalSize size);

// What a terminal of a given size shows of the screen: its frames when the screen fits
// (screenFits), a notice asking for a larger terminal when it does not.
class TerminalView {
  public:
    // A new size, or the same after something else had the terminal: what the terminal shows is
    // forgotten, so the next frame clears it and draws the whole screen.
    void resize(TerminalSize size);
    // Appends what turns the terminal into `screen`; on a terminal too small, the notice, once
    // per size.
    void appendFrame(const Screen& screen, std::string& out);
    // Appends the part of `screen` that fits a terminal too small for it, in the terminal's
    // colours, and the cursor at the start of the line below it, so that what comes next starts
    // on a line of its own: how the program leaves such a terminal.
    void appendCroppedScreen(const Screen& screen, std::string& out) const;

    // Appends, after the last frame of `screen`, the cursor's move to the start of the row under
    // the last row that shows anything, scrolling one line first when that row is the
    // terminal's last, so that what comes next (the shell's prompt) starts on a clean line under
    // the screen: how the program leaves a terminal that the screen fits.
    void appendWayOut(const Screen& screen, std::string& out) const;

    [[nodiscard]] bool fits() const { return fits_; }

  private:
    TerminalFrame frame_;
    TerminalSize size_;
    bool fits_ = true;
    bool notice_shown_ = false;
    bool clear_before_frame_ = true;
};

}  // namespace copyspeed
