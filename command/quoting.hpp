#pragma once

#include <string>
#include <string_view>

namespace copyspeed {

// A file name for a message, quoted as coreutils quotes file names, so that an empty name, a
// blank, a quote, a line end or a byte that is not UTF-8 shows unambiguously on one line: as it
// is when nothing in it needs quoting; in double quotes when it holds a single quote and nothing
// else that needs them; otherwise in single quotes, with every control character, line end and
// byte that is not UTF-8 written as $'\n' or $'\ooo'.
std::string quotedName(std::string_view name);
// The same quoting, but always quoted: a value that an option refused.
std::string quotedValue(std::string_view value);

// The text with every byte that is not part of a valid UTF-8 character replaced by U+FFFD.
std::string validUtf8(std::string_view text);

}  // namespace copyspeed
