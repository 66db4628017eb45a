#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace copyspeed {

// Decodes typed UTF-8 one byte at a time into the code page's codes: every valid character is one
// code, and every byte that is not part of a valid sequence is one code 254 of its own. Overlong
// forms, surrogates and code points past U+10FFFF are not valid.
class Utf8Decoder {
  public:
    enum class Fed : std::uint8_t { taken, ascii };
    // Appends to `codes` what `byte` completes: the code of a character, or a 254 for each byte
    // of a sequence that `byte` cuts off, and for a byte that can start none. Ascii: `byte` is
    // an ASCII byte (after the 254s of any sequence it cut off), which the caller decodes.
    Fed feed(std::uint8_t byte, std::string& codes);
    // The input ends, or something else cuts the sequence off: a 254 for each byte held.
    void finish(std::string& codes);
    // A sequence has begun and is not complete yet.
    [[nodiscard]] bool pending() const { return length_ != 0; }

  private:
    std::uint8_t lead_ = 0;
    int length_ = 0;  // bytes of the sequence taken so far; 0 when none has begun
    int needed_ = 0;
    char32_t code_point_ = 0;
};

// The codes of typed bytes: every ASCII byte as itself, the rest decoded as above, and the
// input ended after them.
std::string typedCodes(std::string_view bytes);

}  // namespace copyspeed
