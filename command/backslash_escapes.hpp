#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace copyspeed {

// Characters written as a backslash and a letter, as C writes "\n": `characters` lists them,
// `letters` each one's letter at the same place. JSON and the shell's $'...' each take a set.
struct LetterEscapes {
    std::string_view characters;
    std::string_view letters;
};

// Appends `c` as its backslash escape when `escapes` has one for it; false, with nothing
// appended, when it has none.
inline bool appendLetterEscape(std::string& out, char c, LetterEscapes escapes) {
    const std::size_t at = escapes.characters.find(c);
    if (at == std::string_view::npos) {
        return false;
    }
    out += '\\';
    out += escapes.letters[at];
    return true;
}

}  // namespace copyspeed
