#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "backend/key_decoder.hpp"
#include "console/terminal.hpp"

namespace copyspeed::test_support {

// A terminal for in-process tests: bursts of typing go in, the screen at every wait comes out.
// Each wait for input delivers the next burst; when the script runs out, input ends, which ends
// the program as it would in stream mode.
class ScriptedTerminal final : public Terminal {
  public:
    // One burst of typing, decoded as terminal input is (a trailing lone Esc counts as Esc).
    ScriptedTerminal& type(std::string_view bytes);
    // One burst holding a single key.
    ScriptedTerminal& press(Key key);
    // A break request that the next look at the input finds: right after the burst before it
    // has been delivered, or at once when there is none (so the next text item acts on it).
    ScriptedTerminal& breakDuringOutput();

    // The screen each time the program waited for input, in order.
    [[nodiscard]] const std::vector<Screen>& frames() const { return frames_; }
    // The screen when the program ended.
    [[nodiscard]] const Screen& finalScreen() const { return final_screen_; }
    [[nodiscard]] bool finished() const { return finished_; }
    // Bursts not yet delivered when the program ended.
    [[nodiscard]] std::size_t burstsLeft() const { return bursts_.size(); }

    Input waitForInput(const Screen& screen) override;
    Input pollInput(const Screen& screen) override;
    int finish(const Screen& screen) override;

  private:
    KeyDecoder decoder_;
    Millis clock_ = 0;
    struct Burst {
        std::vector<InputEvent> events;
        bool break_after = false;
    };
    std::deque<Burst> bursts_;
    bool break_on_poll_ = false;
    std::vector<Screen> frames_;
    Screen final_screen_{};
    bool finished_ = false;
};

// Row `row` of the screen as text of cell codes, trailing blanks removed.
std::string rowString(const Screen& screen, int row);
// All 25 rows, as rowString gives them.
std::vector<std::string> screenRows(const Screen& screen);

}  // namespace copyspeed::test_support
