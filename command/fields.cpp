#include "command/fields.hpp"

#include <cstdint>
#include <utility>

#include "command/backslash_escapes.hpp"
#include "command/quoting.hpp"

namespace copyspeed {

std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string field = "\"";
    for (const char c : text) {
        field += c;
        if (c == '"') {
            field += '"';
        }
    }
    field += '"';
    return field;
}

std::string csvNameField(std::string_view name) {
    std::string text = validUtf8WithoutControls(name);
    // A cell that starts so is read as a formula by spreadsheets; the apostrophe makes it text.
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '@')) {
        text.insert(0, 1, '\'');
    }
    return csvField(text);
}

void appendJsonString(std::string& out, std::string_view text) {
    // The characters that JSON writes by letter; every other control character as \u00XX.
    constexpr LetterEscapes JSON_ESCAPES{"\"\\\b\f\n\r\t", "\"\\bfnrt"};
    constexpr std::string_view HEX = "0123456789abcdef";
    out += '"';
    const std::string valid = validUtf8(text);
    // The bytes that need no escape are appended a run at a time.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(valid[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') {
            continue;
        }
        out.append(valid, plain, i - plain);
        plain = i + 1;
        if (!appendLetterEscape(out, valid[i], JSON_ESCAPES)) {
            out += "\\u00";
            out += HEX[byte >> 4];
            out += HEX[byte & 0x0F];
        }
    }
    out.append(valid, plain);
    out += '"';
}

std::string blockHeader(std::string_view name) {
    std::string header = "==> ";
    header += quotedName(name);
    header += " <==\n";
    return header;
}

std::string FileBlocks::start(std::string_view name) {
    if (!named_) {
        return {};
    }
    std::string text = std::exchange(started_, true) ? "\n" : "";
    text += blockHeader(name);
    return text;
}

}  // namespace copyspeed
