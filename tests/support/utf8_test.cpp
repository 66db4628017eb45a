/*
 * Checks the tests' UTF-8 decoder against a table of byte strings and at single offsets. The table
 * runs through decodeUtf8 and pairs accepted forms at the edges of each range with refused ones
 * just outside them. The last test calls decodeUtf8At directly, as only that shows the length
 * taken and the result at a chosen offset.
 */
#include "tests/support/utf8.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace copyspeed::test_support {
namespace {

struct DecodeCase {
    const char* name;
    std::string_view bytes;
    // Holds nullopt where the bytes must be refused, which differs from the empty string expected
    // for empty input.
    std::optional<std::u32string> code_points;
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, TakesOnlyShortestFormsOfScalarValues) {
    EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().code_points);
}

// The overlong forms carry the largest value that fits one byte less: E0 9F BF would be 0x7FF,
// just under 0x800. F4 90 80 80 would be 0x110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Forms, Decode,
    ::testing::Values(DecodeCase{"empty", "", U""}, DecodeCase{"ascii", "A~", U"A~"},
                      DecodeCase{"every_length", "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
                                 U"a\u00e9\u20ac\U0001f600"},
                      DecodeCase{"first_of_each_length", "\xc2\x80\xe0\xa0\x80\xf0\x90\x80\x80",
                                 U"\u0080\u0800\U00010000"},
                      DecodeCase{"around_the_surrogates", "\xed\x9f\xbf\xee\x80\x80",
                                 U"\ud7ff\ue000"},
                      DecodeCase{"last_code_point", "\xf4\x8f\xbf\xbf", U"\U0010ffff"},
                      DecodeCase{"overlong_two", "\xc1\xbf", std::nullopt},
                      DecodeCase{"overlong_nul", "\xc0\x80", std::nullopt},
                      DecodeCase{"overlong_three", "\xe0\x9f\xbf", std::nullopt},
                      DecodeCase{"overlong_four", "\xf0\x8f\xbf\xbf", std::nullopt},
                      DecodeCase{"first_surrogate", "\xed\xa0\x80", std::nullopt},
                      DecodeCase{"last_surrogate", "\xed\xbf\xbf", std::nullopt},
                      DecodeCase{"past_the_last_code_point", "\xf4\x90\x80\x80", std::nullopt},
                      DecodeCase{"five_byte_lead", "\xf8\x88\x80\x80\x80", std::nullopt},
                      DecodeCase{"byte_ff", "\xff", std::nullopt},
                      DecodeCase{"lone_continuation", "a\x80", std::nullopt},
                      DecodeCase{"cut_off_by_the_end", "a\xe2\x82", std::nullopt},
                      DecodeCase{"cut_off_by_ascii", "\xc3\x41", std::nullopt}),
    [](const ::testing::TestParamInfo<DecodeCase>& case_info) {
        // GoogleTest takes only letters, digits and underscores here, and each name must be unique
        // within the suite.
        return std::string(case_info.param.name);
    });

TEST(DecodeAt, GivesTheCodePointAndItsLengthAtAnyOffset) {
    constexpr std::string_view TEXT = "a\xe2\x82\xac";
    const std::optional<DecodedCodePoint> euro = decodeUtf8At(TEXT, 1);
    ASSERT_TRUE(euro.has_value());
    EXPECT_EQ(euro->code_point, U'\u20ac');
    EXPECT_EQ(euro->length, 3u);
    // Offset 2 holds the continuation byte 0x82, which starts no form.
    EXPECT_FALSE(decodeUtf8At(TEXT, 2).has_value());
    EXPECT_FALSE(decodeUtf8At(TEXT, TEXT.size()).has_value());
}

}  // namespace
}  // namespace copyspeed::test_support
