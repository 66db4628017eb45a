/*
 * Turns typed bytes into code page codes, holding at most one unfinished sequence between calls.
 * The lead byte fixes the length and the first payload bits, each continuation byte adds six more,
 * and the complete code point goes through codeForTypedCharacter. The input must be closed with
 * finish, or the bytes of a sequence still open at its end give no codes.
 */
#include "encoding/utf8_decoder.hpp"

#include "encoding/code_page.hpp"

namespace copyspeed {
namespace {

// The range the next continuation byte must lie in. The second byte is narrowed after some lead
// bytes, so that overlong forms, surrogates and code points above U+10FFFF are never valid.
struct ByteRange {
    std::uint8_t low;
    std::uint8_t high;
};

// After E0 a second byte of 80 is refused, since E0 80 would spell a code point below U+0800;
// after ED, A0 is refused, since it would begin the surrogate U+D800.
ByteRange continuationRange(std::uint8_t lead, int bytes_so_far) {
    if (bytes_so_far == 1) {
        switch (lead) {
            case 0xE0:
                return {0xA0, 0xBF};
            case 0xED:
                return {0x80, 0x9F};
            case 0xF0:
                return {0x90, 0xBF};
            case 0xF4:
                return {0x80, 0x8F};
            default:
                break;
        }
    }
    return {0x80, 0xBF};
}

void appendCode(std::string& codes, std::uint8_t code) {
    codes.push_back(static_cast<char>(code));
}

}  // namespace

Utf8Decoder::Fed Utf8Decoder::feed(std::uint8_t byte, std::string& codes) {
    if (pending()) {
        const ByteRange range = continuationRange(lead_, length_);
        if (byte >= range.low && byte <= range.high) {
            ++length_;
            // For E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
            code_point_ = (code_point_ << 6) | (byte & 0x3Fu);
            if (length_ == needed_) {
                length_ = 0;
                appendCode(codes, codeForTypedCharacter(code_point_));
            }
            return Fed::taken;
        }
        // The byte itself is not used up here: it goes on to be judged as a new start. E2 then 41
        // gives one 254 and then Fed::ascii.
        finish(codes);
    }
    if (byte < 0x80) {
        return Fed::ascii;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        needed_ = 2;
        code_point_ = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        needed_ = 3;
        code_point_ = byte & 0x0Fu;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        needed_ = 4;
        code_point_ = byte & 0x07u;
    } else {
        // Stray continuation bytes, C0, C1 and F5-FF end up here; nothing is held, so the next
        // byte starts afresh.
        appendCode(codes, UNKNOWN_CHARACTER_CODE);
        return Fed::taken;
    }
    lead_ = byte;
    length_ = 1;
    return Fed::taken;
}

void Utf8Decoder::finish(std::string& codes) {
    // With nothing held the count is 0 and nothing is appended, so a call at any time does no
    // harm.
    codes.append(static_cast<std::size_t>(length_), static_cast<char>(UNKNOWN_CHARACTER_CODE));
    length_ = 0;
}

std::string typedCodes(std::string_view bytes) {
    Utf8Decoder decoder;
    std::string codes;
    for (const char byte : bytes) {
        if (decoder.feed(static_cast<std::uint8_t>(byte), codes) == Utf8Decoder::Fed::ascii) {
            codes.push_back(byte);
        }
    }
    decoder.finish(codes);
    return codes;
}

}  // namespace copyspeed
