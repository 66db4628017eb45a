#pragma once

#include <termios.h>

#include <optional>
#include <string>

namespace copyspeed {

// The terminal's line discipline in raw mode while this lives; the mode it had before after.
class RawMode {
  public:
    RawMode(int fd, const termios& original);
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;
    ~RawMode();

    // Raw mode again, after something else had the terminal. Keys typed before are kept: they
    // are the operator's. In the background this stops the process, as SIGTTOU does by default,
    // until it is in the foreground.
    void apply() const;
    // Whether the terminal is still in this raw mode: nobody else has set a mode since.
    [[nodiscard]] bool current() const;
    // Leaves the terminal's mode as it is at the end: someone else has set their own.
    void forget() { forgotten_ = true; }

  private:
    int fd_;
    termios original_;
    termios raw_;
    bool forgotten_ = false;
};

// Autowrap off while this lives; at the end the cursor, its style and the colours are the
// terminal's own again. The cursor position and the screen's contents are left alone.
class DisplayModes {
  public:
    // The opening sequence goes into `out`, to go out with the first frame, as all output does.
    DisplayModes(int fd, std::string& out);
    DisplayModes(const DisplayModes&) = delete;
    DisplayModes& operator=(const DisplayModes&) = delete;
    ~DisplayModes();

    // The modes again, after something else had the terminal.
    static void apply(std::string& out);

  private:
    int fd_;
};

// Both modes, on standard input and output, while the program has the terminal: given back for
// a stop and at the end, taken again after.
class TtySettings {
  public:
    TtySettings(const termios& original, std::string& out);

    // The undo of both, in the reverse order of making them; from the background too.
    void handBack();
    // The same from the background, once the shell holds the terminal: the line discipline is
    // set back only if nobody has set another (a shell sets its own when it takes the terminal
    // back), and no typed key is dropped: those typed now are the shell's.
    void handBackToShell();
    // Both made again, after handBack.
    void takeAgain(std::string& out);
    // Both set again while held, after someone else's stop had the terminal.
    void reapply(std::string& out) const;

  private:
    termios original_;
    std::optional<RawMode> raw_;
    std::optional<DisplayModes> display_;
};

}  // namespace copyspeed
