/*
 * Checks how UTF-8 input becomes one-byte character codes: a table sends whole strings through
 * typedCodes, and a second test feeds a Utf8Decoder byte by byte to look at its state inside a
 * sequence.
 */
#include "encoding/utf8_decoder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace copyspeed {
namespace {

// A valid character that the code page lacks gives a single 0xFE, but a malformed sequence gives
// one for each of its bytes: E2 82 AC yields one, ED A0 80 yields three.
TEST(Utf8DecoderTest, CharactersAndInvalidBytes) {
    const struct {
        const char* name;
        std::string bytes;
        std::string codes;
    } cases[] = {
        {"ascii", "PARIS \t\r", "PARIS \t\r"},
        {"two_bytes", "caf\xc3\xa9", "caf\x82"},
        {"three_bytes", "\xe2\x96\xa0", "\xfe"},  // U+25A0 is 0xFE
        {"no_break_space", "\xc2\xa0", "\xff"},
        {"not_in_the_code_page", "\xe2\x82\xac", "\xfe"},  // the euro sign
        {"four_bytes", "\xf0\x9f\x98\x80", "\xfe"},
        {"cut_by_ascii",
         "\xe2\x82"
         "A",
         "\xfe\xfe"
         "A"},
        {"cut_by_a_lead", "\xe2\xc3\xa9", "\xfe\x82"},
        {"lone_continuation", "\x80\xbf", "\xfe\xfe"},
        {"never_a_lead", "\xc0\xc1\xf5\xff", "\xfe\xfe\xfe\xfe"},
        {"overlong", "\xe0\x80\xaf", "\xfe\xfe\xfe"},
        {"surrogate", "\xed\xa0\x80", "\xfe\xfe\xfe"},
        {"past_the_last_code_point", "\xf4\x90\x80\x80", "\xfe\xfe\xfe\xfe"},
        {"ended_inside", "x\xf0\x9f\x98", "x\xfe\xfe\xfe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typedCodes(c.bytes), c.codes) << c.name;
    }
}

TEST(Utf8DecoderTest, PendingWhileASequenceIsUnfinished) {
    Utf8Decoder decoder;
    std::string codes;
    EXPECT_EQ(decoder.feed(0xE2, codes), Utf8Decoder::Fed::taken);
    EXPECT_TRUE(decoder.pending());
    // The control byte cuts the sequence short: the held 0xE2 ends as 0xFE in codes, while 0x03 is
    // only reported and not appended.
    EXPECT_EQ(decoder.feed(0x03, codes), Utf8Decoder::Fed::ascii);
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(codes, "\xfe");
}

}  // namespace
}  // namespace copyspeed
