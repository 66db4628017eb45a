#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The tests' own UTF-8 decoder, kept apart from the program's so that it can judge it.
namespace copyspeed::test_support {

struct DecodedCodePoint {
    char32_t code_point = 0;
    std::size_t length = 0;  // bytes taken
};

// The code point whose UTF-8 form starts at `at`, when that form is valid: the shortest one, of a
// code point up to U+10FFFF that is no surrogate, and not cut off by the end of `bytes`.
[[nodiscard]] std::optional<DecodedCodePoint> decodeUtf8At(std::string_view bytes, std::size_t at);

// Every code point of `text`, or nothing when any part of it is not valid UTF-8.
[[nodiscard]] std::optional<std::u32string> decodeUtf8(std::string_view text);

}  // namespace copyspeed::test_support
