/*
 * Checks both directions of code page 437 against a listing kept here: glyphUtf8 from a code to
 * the UTF-8 text shown, and codeForTypedCharacter from a typed code point to a code. parseListing
 * turns the listing into pairs, and onlyCodePoint turns a glyph into the number the typing
 * direction takes. The directions are not inverses: control codes have glyphs that cannot be
 * typed, and code FF can be typed but shows as a plain blank. One test proves the listing
 * complete, which the loops over it rely on.
 */
#include "encoding/code_page.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/utf8.hpp"

namespace copyspeed {
namespace {

// Unicode's mapping of code page 437, listed apart from the table under test: "code glyph" pairs.
constexpr std::string_view CONTROL_GLYPHS = R"(
    01 ☺  02 ☻  03 ♥  04 ♦  05 ♣  06 ♠  07 •  08 ◘  09 ○  0A ◙  0B ♂  0C ♀  0D ♪  0E ♫  0F ☼  10 ►
    11 ◄  12 ↕  13 ‼  14 ¶  15 §  16 ▬  17 ↨  18 ↑  19 ↓  1A →  1B ←  1C ∟  1D ↔  1E ▲  1F ▼  7F ⌂
)";
// Eight rows of sixteen codes, 80 to FF in order. The last glyph is spelled NBSP because the real
// character could not be told from a blank here.
constexpr std::string_view HIGH_GLYPHS = R"(
    80 Ç  81 ü  82 é  83 â  84 ä  85 à  86 å  87 ç  88 ê  89 ë  8A è  8B ï  8C î  8D ì  8E Ä  8F Å
    90 É  91 æ  92 Æ  93 ô  94 ö  95 ò  96 û  97 ù  98 ÿ  99 Ö  9A Ü  9B ¢  9C £  9D ¥  9E ₧  9F ƒ
    A0 á  A1 í  A2 ó  A3 ú  A4 ñ  A5 Ñ  A6 ª  A7 º  A8 ¿  A9 ⌐  AA ¬  AB ½  AC ¼  AD ¡  AE «  AF »
    B0 ░  B1 ▒  B2 ▓  B3 │  B4 ┤  B5 ╡  B6 ╢  B7 ╖  B8 ╕  B9 ╣  BA ║  BB ╗  BC ╝  BD ╜  BE ╛  BF ┐
    C0 └  C1 ┴  C2 ┬  C3 ├  C4 ─  C5 ┼  C6 ╞  C7 ╟  C8 ╚  C9 ╔  CA ╩  CB ╦  CC ╠  CD ═  CE ╬  CF ╧
    D0 ╨  D1 ╤  D2 ╥  D3 ╙  D4 ╘  D5 ╒  D6 ╓  D7 ╫  D8 ╪  D9 ┘  DA ┌  DB █  DC ▄  DD ▌  DE ▐  DF ▀
    E0 α  E1 ß  E2 Γ  E3 π  E4 Σ  E5 σ  E6 µ  E7 τ  E8 Φ  E9 Θ  EA Ω  EB δ  EC ∞  ED φ  EE ε  EF ∩
    F0 ≡  F1 ±  F2 ≥  F3 ≤  F4 ⌠  F5 ⌡  F6 ÷  F7 ≈  F8 °  F9 ∙  FA ·  FB √  FC ⁿ  FD ²  FE ■  FF NBSP
)";

struct ListedGlyph {
    std::uint8_t code;
    std::string glyph;
};

// Reads blank-separated pairs until the text runs out. A last code without a glyph would be
// dropped without a word, which the size checks in the listing test catch.
std::vector<ListedGlyph> parseListing(std::string_view listing) {
    std::istringstream in{std::string(listing)};
    std::vector<ListedGlyph> glyphs;
    std::string code;
    std::string glyph;
    while (in >> code >> glyph) {
        // Base 16 turns "0A" into 10; a code that does not start with a hexadecimal number makes
        // std::stoi throw, which fails the test.
        glyphs.push_back({static_cast<std::uint8_t>(std::stoi(code, nullptr, 16)),
                          glyph == "NBSP" ? "\u00A0" : glyph});
    }
    return glyphs;
}

// The one code point of a UTF-8 text, or nothing when it is not exactly one well-formed character.
std::optional<char32_t> onlyCodePoint(std::string_view text) {
    const std::optional<std::u32string> code_points = test_support::decodeUtf8(text);
    // An accent written as a separate combining character makes two code points and is refused
    // like malformed text.
    if (!code_points || code_points->size() != 1) {
        return std::nullopt;
    }
    return code_points->front();
}

TEST(CodePage, ListingCoversEveryCodeOutsideAsciiOnce) {
    const auto controls = parseListing(CONTROL_GLYPHS);
    const auto high = parseListing(HIGH_GLYPHS);
    ASSERT_EQ(controls.size(), 32u);
    ASSERT_EQ(high.size(), 128u);
    // Index 0 holds code 01, since NUL has no listed glyph; the 31 codes up to 1F are followed by
    // 7F at index 31.
    for (std::size_t i = 0; i < 31; ++i) {
        EXPECT_EQ(controls[i].code, i + 1);
    }
    EXPECT_EQ(controls[31].code, 0x7F);
    for (std::size_t i = 0; i < high.size(); ++i) {
        EXPECT_EQ(high[i].code, 0x80 + i);
    }
}

TEST(CodePage, ControlCodesShowTheirGraphicFormsButTypedGiveUnknown) {
    for (const ListedGlyph& listed : parseListing(CONTROL_GLYPHS)) {
        SCOPED_TRACE(listed.glyph);
        EXPECT_EQ(glyphUtf8(listed.code), listed.glyph);
        const auto code_point = onlyCodePoint(listed.glyph);
        ASSERT_TRUE(code_point.has_value());
        // Even ¶ and § are unknown when typed, because their codes 14 and 15 lie in the control
        // range.
        EXPECT_EQ(codeForTypedCharacter(*code_point), UNKNOWN_CHARACTER_CODE);
    }
}

TEST(CodePage, HighCodesShowAndTypeAsListed) {
    for (const ListedGlyph& listed : parseListing(HIGH_GLYPHS)) {
        SCOPED_TRACE(listed.glyph);
        const auto code_point = onlyCodePoint(listed.glyph);
        ASSERT_TRUE(code_point.has_value());
        EXPECT_EQ(codeForTypedCharacter(*code_point), listed.code);
        // FF is left out because it shows as an ordinary blank instead of the listed no-break
        // space; its typed direction is still checked above.
        if (listed.code != 0xFF) {
            EXPECT_EQ(glyphUtf8(listed.code), listed.glyph);
        }
    }
}

TEST(CodePage, PrintableAsciiRoundTrips) {
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        const auto code = static_cast<std::uint8_t>(c);
        EXPECT_EQ(glyphUtf8(code), std::string(1, static_cast<char>(c)));
        EXPECT_EQ(codeForTypedCharacter(c), code);
    }
}

TEST(CodePage, ShownAsItselfExactlyWhereTheGlyphIsTheCode) {
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        // The right side holds for 20 to 7E only. NUL shows a blank, not a zero byte, and a code
        // from 80 up is a lone byte that no UTF-8 glyph equals.
        EXPECT_EQ(isShownAsItself(byte), glyphUtf8(byte) == std::string(1, static_cast<char>(code)))
            << code;
    }
}

TEST(CodePage, NulAndNoBreakSpaceShowAsPlainBlank) {
    EXPECT_EQ(glyphUtf8(0x00), " ");
    EXPECT_EQ(glyphUtf8(0xFF), " ");
}

TEST(CodePage, EveryGlyphIsOnePrintableCharacter) {
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const auto code_point = onlyCodePoint(glyphUtf8(static_cast<std::uint8_t>(code)));
        ASSERT_TRUE(code_point.has_value());
        EXPECT_GE(*code_point, 0x20u);
        // Shuts out DEL, the control characters 80 to 9F and the no-break space A0, so the blanks
        // for 00 and FF have to be the plain 20.
        EXPECT_FALSE(*code_point >= 0x7F && *code_point <= 0xA0);
    }
}

struct TypedCase {
    char32_t code_point;
    // 254 is what an unmapped character gives. It equals FE, the listed code of ■, so the result
    // alone cannot tell that glyph from an unknown character.
    std::uint8_t code;
};

class TypedCharacter : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedCharacter, MapsToItsCode) {
    EXPECT_EQ(codeForTypedCharacter(GetParam().code_point), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(NotableCharacters, TypedCharacter,
                         ::testing::Values(
                             // Letters with look-alikes elsewhere in Unicode that the page lacks.
                             TypedCase{0x00E9, 0x82},  // é
                             TypedCase{0x00A0, 0xFF},  // no-break space
                             TypedCase{0x00DF, 0xE1},  // ß
                             TypedCase{0x03B2, 254},   // Greek beta, not the page's ß
                             TypedCase{0x00B5, 0xE6},  // micro sign
                             TypedCase{0x03BC, 254},   // Greek mu, not the page's micro sign
                             TypedCase{0x03B5, 0xEE},  // Greek epsilon
                             TypedCase{0x2208, 254},   // element-of, not the page's epsilon
                             TypedCase{0x2219, 0xF9},  // bullet operator
                             TypedCase{0x00B7, 0xFA},  // middle dot
                             TypedCase{0x03A9, 0xEA},  // Greek Omega
                             TypedCase{0x2126, 254},   // Ohm sign, not the page's Omega
                             TypedCase{0x20AC, 254},   // euro sign
                             // Control characters come only from control bytes.
                             TypedCase{0x0000, 254}, TypedCase{0x0008, 254}, TypedCase{0x000D, 254},
                             TypedCase{0x001B, 254}, TypedCase{0x007F, 254}, TypedCase{0x0080, 254},
                             TypedCase{0x009F, 254},
                             // Beyond the basic plane, surrogates and beyond Unicode.
                             TypedCase{0x1F600, 254}, TypedCase{0xD800, 254},
                             TypedCase{0xDFFF, 254}, TypedCase{0x110000, 254},
                             TypedCase{0xFFFFFFFF, 254}),
                         // The code point names the case, the same on every build.
                         [](const ::testing::TestParamInfo<TypedCase>& case_info) {
                             std::ostringstream name;
                             // setw is a minimum and covers only the number after it: 0x8 gives
                             // U0008 and 0x1F600 gives U1F600. GoogleTest needs the names unique,
                             // so a code point may be listed only once.
                             name << "U" << std::hex << std::uppercase << std::setfill('0')
                                  << std::setw(4)
                                  << static_cast<std::uint32_t>(case_info.param.code_point);
                             return name.str();
                         });

}  // namespace
}  // namespace copyspeed
