#pragma once

#include <string>

#include "backend/terminal_view.hpp"
#include "posix/posix_io.hpp"

namespace copyspeed {

// The size of the terminal on `fd`. One that does not tell it (zero, or no answer) is taken to
// be large enough.
TerminalSize readTerminalSize(int fd);

// What goes to the terminal, gathered and then written in one go: a frame is one write.
class TerminalOutput {
  public:
    explicit TerminalOutput(int fd) : fd_(fd) {}

    // Output gathered and not yet written.
    std::string& pending() { return pending_; }
    // Writes what is gathered and forgets it, written or not.
    Written flush();
    // A write found the terminal gone.
    [[nodiscard]] bool gone() const { return gone_; }

  private:
    int fd_;
    std::string pending_;
    bool gone_ = false;
};

}  // namespace copyspeed
