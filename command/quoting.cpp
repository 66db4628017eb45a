/*
 * Makes names and other text fit to show in messages and output, whatever bytes they hold. Text is
 * first cut into pieces, each an ASCII byte, a whole UTF-8 character or a byte that belongs to
 * none, and each piece is classed by what it asks of a shell's quoting. The quoting functions
 * choose the form of quotes from the classes found, while visibleText() uses only the class of
 * escaped pieces. The functions for valid UTF-8 replace bytes instead of quoting them. All of them
 * rely on the keyboard decoder to tell a valid character from stray bytes.
 */
#include "command/quoting.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "command/backslash_escapes.hpp"
#include "encoding/utf8_decoder.hpp"

namespace copyspeed {
namespace {

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// The length of the valid UTF-8 character of more than one byte that `text` starts with, 0 when
// it starts none. The keyboard's decoding decides: the bytes of a valid character give one code,
// those of anything else one code each.
std::size_t multibyteLength(std::string_view text) {
    // For C3 A9 the first try, two bytes, gives one code and so the length 2. A character cut
    // short at the end of the text gives a code for each byte, and so 0.
    constexpr std::size_t LONGEST = 4;
    for (std::size_t length = 2; length <= std::min(LONGEST, text.size()); ++length) {
        if (typedCodes(text.substr(0, length)).size() == 1) {
            return length;
        }
    }
    return 0;
}

// How many bytes from the start of the text are ASCII.
std::size_t asciiRun(std::string_view text) {
    const auto* const end = std::find_if(
        text.begin(), text.end(), [](char c) { return static_cast<std::uint8_t>(c) >= 0x80; });
    return static_cast<std::size_t>(end - text.begin());
}

// What a piece of the name (one byte or one UTF-8 character) asks of the quoting.
enum class Piece : std::uint8_t {
    plain,       // shown as it is
    special,     // shown as it is, but only inside quotes
    quote,       // the single quote
    expandable,  // special, and expanded by a shell inside double quotes
    escaped,     // written as $'...'
};

// The text is a view into the name that was cut, so the name must outlive its pieces; quoted()
// also compares their addresses to find which comes first.
struct NamePiece {
    std::string_view text;
    Piece kind;
};

Piece asciiPiece(char c, std::size_t index, std::size_t name_size) {
    if (isUnprintable(static_cast<std::uint8_t>(c))) {
        return Piece::escaped;
    }
    switch (c) {
        case '\'':
            return Piece::quote;
        case '"':
        case '$':
        case '`':
        case '\\':
        case '!':
            return Piece::expandable;
        case ' ':
        case '&':
        case '(':
        case ')':
        case '*':
        case ';':
        case '<':
        case '=':
        case '>':
        case '?':
        case '[':
        case '^':
        case '|':
        case ':':  // would run into the ": reason" of the message
            return Piece::special;
        case '#':
        case '~':
            // A shell gives these a meaning only at the start of a word: "#a" is quoted, "a#" is
            // not.
            return index == 0 ? Piece::special : Piece::plain;
        case '{':
        case '}':
            // A brace matters to the shell as a word of its own, so "{" is quoted but "a{b" is
            // not.
            return name_size == 1 ? Piece::special : Piece::plain;
        default:
            return Piece::plain;
    }
}

std::vector<NamePiece> piecesOf(std::string_view name) {
    std::vector<NamePiece> pieces;
    std::size_t i = 0;
    while (i < name.size()) {
        if (static_cast<std::uint8_t>(name[i]) < 0x80) {
            pieces.push_back({name.substr(i, 1), asciiPiece(name[i], i, name.size())});
            ++i;
            continue;
        }
        const std::size_t length = multibyteLength(name.substr(i));
        if (length == 0) {
            // Only one byte is passed over, so that a valid character right after a stray byte is
            // still found.
            pieces.push_back({name.substr(i, 1), Piece::escaped});
            ++i;
            continue;
        }
        const std::string_view character = name.substr(i, length);
        pieces.push_back(
            {character, isUnprintable(codePointOf(character)) ? Piece::escaped : Piece::plain});
        i += length;
    }
    return pieces;
}

// The control characters that $'...' writes by letter; every other byte goes in octal.
constexpr LetterEscapes SHELL_ESCAPES{"\a\b\f\n\r\t\v", "abfnrtv"};

// Each byte becomes three octal digits, 0x1B giving \033, so that a digit following in the name
// cannot be read as part of the escape.
void appendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        if (appendLetterEscape(out, c, SHELL_ESCAPES)) {
            continue;
        }
        const auto byte = static_cast<std::uint8_t>(c);
        out += '\\';
        out += static_cast<char>('0' + (byte >> 6));
        out += static_cast<char>('0' + ((byte >> 3) & 7));
        out += static_cast<char>('0' + (byte & 7));
    }
}

// Picks the lightest form that a shell reads back as the same name. Plain names stay bare unless
// `always` is set, and an empty one becomes ''. A single quote with nothing expandable or escaped
// goes in double quotes, as in "it's". The rest goes in single quotes, with $'...' for the escaped
// pieces.
std::string quoted(std::string_view name, bool always) {
    const std::vector<NamePiece> pieces = piecesOf(name);
    bool any_quote = false;
    bool any_expandable = false;
    bool any_escaped = false;
    bool any_special = false;
    for (const NamePiece& piece : pieces) {
        any_quote = any_quote || piece.kind == Piece::quote;
        any_expandable = any_expandable || piece.kind == Piece::expandable;
        any_escaped = any_escaped || piece.kind == Piece::escaped;
        any_special = any_special || piece.kind == Piece::special;
    }
    if (!always && !name.empty() && !any_quote && !any_expandable && !any_escaped && !any_special) {
        return std::string(name);
    }
    if (any_quote && !any_expandable && !any_escaped) {
        std::string out = "\"";
        out += name;
        out += '"';
        return out;
    }
    std::string out = "'";
    // coreutils opens with an empty '' when the first single quote follows other characters and
    // an escape comes after it; kept, so that the messages read as theirs do.
    const std::size_t first_quote = name.find('\'');
    if (first_quote != std::string_view::npos && first_quote > 0) {
        for (const NamePiece& piece : pieces) {
            if (piece.kind == Piece::escaped) {
                // Only the first escaped piece is looked at: if it stands before the quote,
                // nothing is added. For a, a single quote and a line feed the result is
                // '''a'\'''$'\n', which a shell joins into one word.
                if (piece.text.data() > name.data() + first_quote) {
                    out += "''";
                }
                break;
            }
        }
    }
    bool in_escape = false;
    for (const NamePiece& piece : pieces) {
        if (piece.kind == Piece::escaped) {
            if (!in_escape) {
                // Closes the open single quotes and starts $'...', which neighbouring escaped
                // pieces share. A line feed between a and b gives 'a'$'\n''b'.
                out += "'$'";
                in_escape = true;
            }
            appendEscaped(out, piece.text);
            continue;
        }
        if (in_escape) {
            // Closing $'...' and opening '...' again; a quote's own '\'' closes and opens.
            if (piece.kind != Piece::quote) {
                out += "''";
            }
            in_escape = false;
        }
        out += piece.kind == Piece::quote ? std::string_view("'\\''") : piece.text;
    }
    // Closes whichever form is open, '...' or $'...', as both end with the same character.
    out += '\'';
    return out;
}

}  // namespace

// Takes one whole character and checks nothing; the text must not be empty. A lone byte is its own
// value, even a stray one of 0x80 or more.
char32_t codePointOf(std::string_view character) {
    constexpr std::uint32_t CONTINUATION_BITS = 0x3F;
    const auto first = static_cast<std::uint8_t>(character[0]);
    if (character.size() == 1) {
        return first;
    }
    // The mask keeps the lead byte's value bits: for C3 A9 it is 0x1F, leaving 3, and the loop
    // makes (3 << 6) | 0x29 = 0xE9.
    std::uint32_t value = first & (0x7FU >> character.size());
    for (const char c : character.substr(1)) {
        value = (value << 6U) | (static_cast<std::uint8_t>(c) & CONTINUATION_BITS);
    }
    return value;
}

bool isControlCharacter(char32_t code_point) {
    return code_point < 0x20 || (code_point >= 0x7F && code_point < 0xA0);
}

// These reorder the text around them on screen, so a name holding one could look like another.
bool isBidiControl(char32_t code_point) {
    constexpr char32_t ARABIC_LETTER_MARK = 0x061C;
    return code_point == ARABIC_LETTER_MARK || code_point == 0x200E || code_point == 0x200F ||
           (code_point >= 0x202A && code_point <= 0x202E) ||
           (code_point >= 0x2066 && code_point <= 0x2069);
}

bool isUnprintable(char32_t code_point) {
    constexpr char32_t LINE_SEPARATOR = 0x2028;
    constexpr char32_t PARAGRAPH_SEPARATOR = 0x2029;
    return isControlCharacter(code_point) || code_point == LINE_SEPARATOR ||
           code_point == PARAGRAPH_SEPARATOR || isBidiControl(code_point);
}

std::string quotedName(std::string_view name) {
    return quoted(name, false);
}

// Quoted even when plain, so that a value stands out from the words of the message around it.
std::string quotedValue(std::string_view value) {
    return quoted(value, true);
}

std::string validUtf8(std::string_view text) {
    std::string out;
    // A first guess only, as a replaced byte grows from one byte to three.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // A run of ASCII at once.
        const std::size_t ascii = asciiRun(text.substr(i));
        if (ascii > 0) {
            out.append(text.substr(i, ascii));
            i += ascii;
            continue;
        }
        const std::size_t length = multibyteLength(text.substr(i));
        if (length == 0) {
            out += REPLACEMENT_CHARACTER;
            ++i;
        } else {
            out += text.substr(i, length);
            i += length;
        }
    }
    return out;
}

std::string validUtf8WithoutControls(std::string_view text) {
    // Has to come first: a stray 0x85 byte would otherwise pass for the control character U+0085.
    // After this each piece is a whole character.
    const std::string valid = validUtf8(text);
    std::string out;
    for (const NamePiece& piece : piecesOf(valid)) {
        // Only control characters are replaced; line separators and direction marks stay, though
        // piecesOf() classes them as escaped.
        out += isControlCharacter(codePointOf(piece.text)) ? REPLACEMENT_CHARACTER : piece.text;
    }
    return out;
}

std::string visibleText(std::string_view text) {
    constexpr std::string_view HEX = "0123456789ABCDEF";
    std::string out;
    for (const NamePiece& piece : piecesOf(text)) {
        if (piece.kind != Piece::escaped) {
            out += piece.text;
            continue;
        }
        if (piece.text.size() == 1) {
            const auto byte = static_cast<std::uint8_t>(piece.text[0]);
            // An ASCII control character is shown as a code point, 0x1B as <U+001B>, but a stray
            // byte has none and is shown as itself, 0xFF as <0xFF>.
            out += byte < 0x80 ? "<U+00" : "<0x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0x0F];
            out += '>';
            continue;
        }
        const char32_t value = codePointOf(piece.text);
        out += "<U+";
        // Four hex digits are enough, as no code point that isUnprintable() accepts is above
        // U+2069.
        for (int shift = 12; shift >= 0; shift -= 4) {
            out += HEX[(value >> shift) & 0x0F];
        }
        out += '>';
    }
    return out;
}

}  // namespace copyspeed
