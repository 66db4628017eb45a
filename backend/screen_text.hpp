#pragma once

#include <string>

#include "console/screen.hpp"

namespace copyspeed {

// The glyphs of the first `columns` cells of `row` as UTF-8, its trailing blanks (codes 0x20,
// 0x00, 0xFF) left out, appended to `out`.
void appendRowText(const Screen& screen, int row, int columns, std::string& out);

// The screen as 25 lines of UTF-8 text, each row's trailing blanks removed and a line feed after
// it: what the stream mode prints when the program ends.
std::string screenAsText(const Screen& screen);

}  // namespace copyspeed
