#pragma once

#include <cstdint>
#include <vector>

#include "console/key.hpp"

namespace copyspeed {

// One key event of the console's input, as KEY_EVENT_RECORD holds it.
struct ConsoleKey {
    bool key_down = true;
    std::uint16_t repeat_count = 1;
    std::uint16_t virtual_key = 0;
    std::uint16_t scan_code = 0;
    char16_t character = 0;
};

// Turns the console's key events into the program's keys, as the key decoder turns bytes into
// them: characters through the code page (Enter, Backspace, Tab and Esc as their codes), the
// function and cursor keys by their scan codes, which are the PC's own, F11 and F12 (87 and 88)
// as the program numbers them. A character beyond the Basic Multilingual Plane comes as two
// events, one per UTF-16 half.
class ConsoleKeyTranslator {
  public:
    void translate(const ConsoleKey& key, std::vector<InputEvent>& out);

  private:
    static void character(char32_t code_point, int repeat, std::vector<InputEvent>& out);
    static void unknown(std::vector<InputEvent>& out);

    char16_t high_surrogate_ = 0;  // the first half of a pair, waiting for the second
};

}  // namespace copyspeed
