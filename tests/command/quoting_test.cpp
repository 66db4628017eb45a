/*
 * Checks the functions that make names and values fit to print: shell quoting, repair of invalid
 * UTF-8, replacement of control characters, and a readable form with visible marks. They treat the
 * same characters in different ways, so the tables overlap on purpose. The kinds of character that
 * isUnprintable reports are those that quotedName writes as octal bytes and visibleText as
 * <U+...>. A change to one of these sets is likely to touch several tables.
 */
#include "command/quoting.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace copyspeed {
namespace {

// A bidirectional control (E2 80 xx or E2 81 xx), built from its bytes so that no literal of
// the source holds one.
std::string bidi(unsigned char second, unsigned char third) {
    return {'\xe2', static_cast<char>(second), static_cast<char>(third)};
}

// The pieces of a name one after another.
std::string joined(std::initializer_list<std::string_view> pieces) {
    // Passing pieces also keeps a hex escape from running on into the next letter: "\x9c" followed
    // directly by b would be read as the single escape \x9cb.
    std::string name;
    for (const std::string_view piece : pieces) {
        name += piece;
    }
    return name;
}

TEST(QuotingTest, FileNamesAreQuotedAsCoreutilsQuotesThem) {
    // What cat(1) of GNU coreutils 9 writes for a missing file of each name, in a UTF-8 locale.
    const struct {
        // Plain names stay bare, and # or ~ needs quotes only in front, so a#b~ is bare and #a is
        // not. A name with a single quote goes into double quotes if nothing else forbids it,
        // otherwise the quote is written as '\''. Unprintable bytes go into a $'...' part: a, LF,
        // b closes the first quotes, adds $'\n' and opens new ones for b. Literals are split where
        // a letter after a hex escape would be taken for one of its digits.
        std::string name;
        std::string quoted;
    } cases[] = {
        {"copy.txt", "copy.txt"},
        {"a,b%+-./@]_{}", "a,b%+-./@]_{}"},
        {"a#b~", "a#b~"},
        {"caf\xc3\xa9 \xe2\x82\xac", "'caf\xc3\xa9 \xe2\x82\xac'"},
        {"\xc2\xa0", "\xc2\xa0"},
        {"", "''"},
        {"a b", "'a b'"},
        {"a:b", "'a:b'"},
        {"#a", "'#a'"},
        {"~a", "'~a'"},
        {"{", "'{'"},
        {"}", "'}'"},
        {"a$b", "'a$b'"},
        {"a\\b", "'a\\b'"},
        {"a!b", "'a!b'"},
        {"a*b?c[d]", "'a*b?c[d]'"},
        {"a=b;c|d&e<f>g(h)i^j`k", "'a=b;c|d&e<f>g(h)i^j`k'"},
        {"a\"b", "'a\"b'"},
        {"a'b", "\"a'b\""},
        {"'", "\"'\""},
        {"a'b c", "\"a'b c\""},
        {"a'b\"c", "'a'\\''b\"c'"},
        {"a'$", "'a'\\''$'"},
        {"a\nb", "'a'$'\\n''b'"},
        {"\n", R"(''$'\n')"},
        {"a\n", R"('a'$'\n')"},
        {"\a\b\f\n\r\t\v\x1b\x7f", R"(''$'\a\b\f\n\r\t\v\033\177')"},
        {"a\x01\x02"
         "b",
         "'a'$'\\001\\002''b'"},
        {"a\xff"
         "b",
         "'a'$'\\377''b'"},
        {"\xe2\x82"
         "A",
         "''$'\\342\\202''A'"},
        {"\xc2\x85", "''$'\\302\\205'"},
        {"\xe2\x80\xa8", R"(''$'\342\200\250')"},
        {"'\n", "''\\'''$'\\n'"},
        {"'a\x01", "''\\''a'$'\\001'"},
        {"a\x01'b", "'a'$'\\001'\\''b'"},
        // A single quote after other characters and an escape after it: coreutils opens with ''.
        {"a'\x01", "'''a'\\'''$'\\001'"},
        {"a'b\x01", "'''a'\\''b'$'\\001'"},
        {"a'\x01'b\x02", R"('''a'\'''$'\001'\''b'$'\002')"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quotedName(c.name), c.quoted) << c.name;
    }
}

TEST(QuotingTest, BidirectionalControlsAreEscaped) {
    // A name must never read backwards: every mark, embedding, override and isolate is escaped,
    // and the characters beside them stay as they are.
    const struct {
        // The bytes appear in octal: U+200E is E2 80 8E and so \342\200\216. Neighbouring controls
        // share one $'...' part, as U+2067 and U+2068 do. A name that starts with a control opens
        // with an empty '', but nothing empty is added at the end.
        std::string name;
        std::string quoted;
    } cases[] = {
        {joined({"a", bidi(0x80, 0x8e), "b"}), R"('a'$'\342\200\216''b')"},
        {bidi(0x80, 0x8f), R"(''$'\342\200\217')"},
        {bidi(0x80, 0xaa), R"(''$'\342\200\252')"},
        {joined({"txt.", bidi(0x80, 0xae), "exe"}), R"('txt.'$'\342\200\256''exe')"},
        {joined({bidi(0x81, 0xa6), "x", bidi(0x81, 0xa9)}),
         R"(''$'\342\201\246''x'$'\342\201\251')"},
        {bidi(0x81, 0xa7) + bidi(0x81, 0xa8), R"(''$'\342\201\247\342\201\250')"},
        // The Arabic letter mark, a bidirectional control outside the General Punctuation block.
        {joined({"a", "\xd8\x9c", "b"}), R"('a'$'\330\234''b')"},
        // Their neighbours are printable: zero width joiner, narrow no-break space, U+2065.
        {"\xe2\x80\x8d", "\xe2\x80\x8d"},
        {"\xe2\x80\xaf", "\xe2\x80\xaf"},
        {"\xe2\x81\xa5", "\xe2\x81\xa5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quotedName(c.name), c.quoted) << c.name;
    }
}

TEST(QuotingTest, ValuesAreAlwaysQuoted) {
    const struct {
        // Plain text such as 20abc is quoted here, while quotedName leaves copy.txt bare. A single
        // quote inside still switches to double quotes, and an escape still gets its own $'...'
        // part.
        std::string value;
        std::string quoted;
    } cases[] = {
        {"20abc", "'20abc'"},       {"", "''"}, {"1,5", "'1,5'"}, {"it's", "\"it's\""},
        {"20\x1b", "'20'$'\\033'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quotedValue(c.value), c.quoted) << c.value;
    }
}

TEST(QuotingTest, InvalidUtf8BecomesReplacementCharacters) {
    const struct {
        // Each byte that belongs to no valid character is replaced on its own: E2 82 cut short
        // gives two replacements. C0 AF, an overlong form of the slash, gives two, and ED A0 80,
        // an encoded surrogate, gives three.
        std::string text;
        std::string valid;
    } cases[] = {
        {"caf\xc3\xa9 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
        {"a\xff"
         "b",
         "a\xef\xbf\xbd"
         "b"},
        {"\xe2\x82"
         "b",
         "\xef\xbf\xbd\xef\xbf\xbd"
         "b"},
        {"a\xc3", "a\xef\xbf\xbd"},
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"ab\xc3\xa9xy\xffzz", "ab\xc3\xa9xy\xef\xbf\xbdzz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validUtf8(c.text), c.valid);
    }
}

TEST(QuotingTest, ControlsBecomeReplacementCharactersForASpreadsheet) {
    const std::string fffd = "\xef\xbf\xbd";
    const struct {
        // One control character gives one replacement, even when it takes two bytes as C2 80 does.
        // C2 A0 is just past that range and stays. Bidirectional controls also stay here, unlike
        // in quotedName. The string that starts with a NUL needs its length spelled out, or it
        // would be empty.
        std::string text;
        std::string valid;
    } cases[] = {
        {"copy.txt", "copy.txt"},
        {"a\tb\nc\rd", "a" + fffd + "b" + fffd + "c" + fffd + "d"},
        {std::string("\x00\x1f\x7f", 3), fffd + fffd + fffd},
        {"\xc2\x80\xc2\x9f", fffd + fffd},
        {"\xc2\xa0\xc3\xa9", "\xc2\xa0\xc3\xa9"},
        {"a\xff", "a" + fffd},
        {bidi(0x80, 0xae), bidi(0x80, 0xae)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validUtf8WithoutControls(c.text), c.valid) << c.text;
    }
}

TEST(QuotingTest, CodePointsAndTheCharactersNeverShownAsThemselves) {
    const struct {
        // Most rows sit on either side of a limit, such as 1F and 20, 9F and A0, or 202E and 202F,
        // so that a range off by one shows. For the decoding, E2 80 AE gives 2 << 12, plus 0 << 6,
        // plus 2E, which is 202E.
        std::string character;
        char32_t code_point;
        bool unprintable;
    } cases[] = {
        {"\x1f", 0x1F, true},
        {" ", 0x20, false},
        {"~", 0x7E, false},
        {"\x7f", 0x7F, true},
        {"\xc2\x9f", 0x9F, true},
        {"\xc2\xa0", 0xA0, false},
        {"\xd8\x9b", 0x061B, false},
        {"\xd8\x9c", 0x061C, true},
        {bidi(0x80, 0x8d), 0x200D, false},
        {bidi(0x80, 0x8e), 0x200E, true},
        {bidi(0x80, 0xa8), 0x2028, true},
        {bidi(0x80, 0xa9), 0x2029, true},
        {bidi(0x80, 0xaa), 0x202A, true},
        {bidi(0x80, 0xae), 0x202E, true},
        {bidi(0x80, 0xaf), 0x202F, false},
        {bidi(0x81, 0xa6), 0x2066, true},
        {bidi(0x81, 0xa9), 0x2069, true},
        {bidi(0x81, 0xaa), 0x206A, false},
        {"\xf0\x9f\x98\x80", 0x1F600, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codePointOf(c.character), c.code_point) << c.character;
        // Takes the code point from the table and not the decoded one, so a fault in decoding does
        // not show up here as well.
        EXPECT_EQ(isUnprintable(c.code_point), c.unprintable) << c.character;
    }
}

TEST(QuotingTest, VisibleTextShowsWhatTheQuotingEscapes) {
    const struct {
        // Spaces and quotes stay as they are and only unprintable characters become marks, with at
        // least four hex digits. Bytes that are not valid UTF-8 are shown one by one as <0x..>.
        // Text that already spells out a mark is left alone, so the result is for reading and
        // cannot be turned back with certainty.
        std::string text;
        std::string visible;
    } cases[] = {
        {"copy.txt", "copy.txt"},
        {"a b'c\"$", "a b'c\"$"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {joined({"txt.", bidi(0x80, 0xae), "exe"}), "txt.<U+202E>exe"},
        {bidi(0x80, 0x8e) + bidi(0x81, 0xa9), "<U+200E><U+2069>"},
        {"a\nb\x1b]0;x\x07", "a<U+000A>b<U+001B>]0;x<U+0007>"},
        {"\x7f\xc2\x85", "<U+007F><U+0085>"},
        {"\xe2\x80\xa8", "<U+2028>"},
        {"a\xff\xe2\x82", "a<0xFF><0xE2><0x82>"},
        {"<U+202E>", "<U+202E>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visibleText(c.text), c.visible) << c.text;
    }
}

}  // namespace
}  // namespace copyspeed
