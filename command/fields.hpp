#pragma once

#include <string>
#include <string_view>

namespace copyspeed {

// A CSV field as RFC 4180 writes it: in double quotes, each one doubled, when it holds a comma,
// a double quote or a line end; as it is otherwise.
std::string csvField(std::string_view text);

// The text as a JSON string, quotes included, every byte that is not part of a valid UTF-8
// character replaced by U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

// The line that starts the block of one of several files, as head(1) writes it, with its LF.
std::string blockHeader(std::string_view name);

}  // namespace copyspeed
