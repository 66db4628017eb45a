#pragma once

#include <string>
#include <string_view>

// The escape sequences the program sends, each named once. All are ECMA-48 or DEC private
// sequences that every terminal of the xterm family, the Linux console and tmux understand.
namespace copyspeed::escape {

// Starts a control sequence (CSI).
inline constexpr std::string_view CSI = "\x1b[";
// Final byte of CUP, which moves the cursor to "CSI row ; column H".
inline constexpr char CURSOR_POSITION_FINAL = 'H';
// Final byte of SGR, which sets the rendition "CSI n ; n ... m".
inline constexpr char SGR_FINAL = 'm';
// Starts an SGR that first resets every rendition, so that no earlier state (blink) survives.
inline constexpr std::string_view SGR_RESET_THEN = "\x1b[0;";
// Colours and attributes back to the terminal's default (SGR 0).
inline constexpr std::string_view DEFAULT_RENDITION = "\x1b[0m";
// Moves the cursor to row 1, column 1 (CUP without parameters).
inline constexpr std::string_view CURSOR_HOME = "\x1b[H";
// Clears the whole terminal (ED 2); the cursor stays.
inline constexpr std::string_view CLEAR_TERMINAL = "\x1b[2J";
// Makes rows 1 to 24 the scroll region (DECSTBM), so that row 25 stays put.
inline constexpr std::string_view SCROLL_REGION_ROWS_1_TO_24 = "\x1b[1;24r";
// Moves the cursor to row 24, column 1: the bottom of that scroll region.
inline constexpr std::string_view CURSOR_TO_REGION_BOTTOM = "\x1b[24;1H";
// Makes the whole terminal the scroll region again (DECSTBM without parameters).
inline constexpr std::string_view SCROLL_REGION_RESET = "\x1b[r";
// Shows the cursor (DECTCEM set).
inline constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
// Hides the cursor (DECTCEM reset).
inline constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";
// Steady underline cursor (DECSCUSR 4).
inline constexpr std::string_view UNDERLINE_CURSOR = "\x1b[4 q";
// The terminal's own default cursor shape (DECSCUSR 0).
inline constexpr std::string_view DEFAULT_CURSOR = "\x1b[0 q";
// Autowrap off (DECAWM reset): a character in the last column stays there.
inline constexpr std::string_view AUTOWRAP_OFF = "\x1b[?7l";
// Autowrap back on (DECAWM set).
inline constexpr std::string_view AUTOWRAP_ON = "\x1b[?7h";

// Moves the cursor to `row`, `column`, counted from 1 (CUP "CSI row ; column H").
inline void appendCursorPosition(int row, int column, std::string& out) {
    out += CSI;
    out += std::to_string(row);
    out += ';';
    out += std::to_string(column);
    out += CURSOR_POSITION_FINAL;
}

}  // namespace copyspeed::escape
