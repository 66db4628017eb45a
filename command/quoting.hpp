#pragma once

#include <string>
#include <string_view>

namespace copyspeed {

// A file name for a message, quoted as coreutils quotes file names, so that an empty name, a
// blank, a quote, a line end or a byte that is not UTF-8 shows unambiguously on one line: as it
// is when nothing in it needs quoting; in double quotes when it holds a single quote and nothing
// else that needs them; otherwise in single quotes, with every control character, line end,
// bidirectional control and byte that is not UTF-8 written as $'\n' or $'\ooo'.
std::string quotedName(std::string_view name);
// The same quoting, but always quoted: a value that an option refused.
std::string quotedValue(std::string_view value);

// The text with every byte that is not part of a valid UTF-8 character replaced by U+FFFD.
std::string validUtf8(std::string_view text);
// The same, and every control character (C0, DEL, C1) replaced by U+FFFD too: a file name for a
// spreadsheet's cell.
std::string validUtf8WithoutControls(std::string_view text);

// The code point of one valid UTF-8 character.
char32_t codePointOf(std::string_view character);
// A control character: C0, DEL or C1.
bool isControlCharacter(char32_t code_point);
// A bidirectional control: U+200E, U+200F, U+202A to U+202E or U+2066 to U+2069. In a name it
// would make the rest of a line read backwards.
bool isBidiControl(char32_t code_point);
// A character that a terminal would not show as one printable character, and that no name or
// title is ever shown with as itself: a control character, the line or paragraph separator, or
// a bidirectional control.
bool isUnprintable(char32_t code_point);

// The text for a page or a report, where no quoting shows: every character that the quoting
// escapes (controls, line ends, bidirectional controls, bytes that are not UTF-8) written as a
// visible escape, <U+202E> for a character and <0xFF> for a byte that is not UTF-8; the rest as
// it is. The result is valid UTF-8 holding none of them, still to be escaped for its markup.
std::string visibleText(std::string_view text);

}  // namespace copyspeed
