/*
 * Checks how text is turned into CSV fields, JSON strings and the header line above a block of
 * output. Each test runs a table of inputs against exact results. The same awkward bytes meet a
 * different rule in each format: a CSV name gets replacement characters, a JSON string gets
 * escapes, and a header gets the name in shell quotes.
 */
#include "command/fields.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace copyspeed {
namespace {

// A bidirectional control (E2 80 xx or E2 81 xx), built from its bytes so that no literal of
// the source holds one.
std::string bidi(unsigned char second, unsigned char third) {
    // The casts are required, because a braced list does not allow narrowing from unsigned char to
    // char.
    return {'\xe2', static_cast<char>(second), static_cast<char>(third)};
}

// Only a comma, a double quote, CR or LF brings on the quotes, and a double quote inside is
// doubled.
TEST(FieldsTest, CsvFieldsQuotedOnlyWhenTheyMustBe) {
    const struct {
        std::string_view text;
        std::string_view field;
    } cases[] = {
        {"plain.txt", "plain.txt"}, {"", ""},
        {"a,b", "\"a,b\""},         {R"(say "x")", R"("say ""x""")"},
        {"a\nb", "\"a\nb\""},       {"a\rb", "\"a\rb\""},
        {"it's", "it's"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvField(c.text), c.field) << c.text;
    }
}

TEST(FieldsTest, CsvNamesAreTextToASpreadsheet) {
    // The UTF-8 bytes of U+FFFD, the replacement character.
    const std::string fffd = "\xef\xbf\xbd";
    // A leading =, + or @ gets an apostrophe in front, while -1 stays a plain number. Control
    // characters are replaced, so a tab before =1 leaves U+FFFD in first place and no apostrophe
    // is added. CSV quotes go around the apostrophe, not inside it.
    const struct {
        std::string name;
        std::string field;
    } cases[] = {
        {"copy.txt", "copy.txt"},
        {"=1+2", "'=1+2"},
        {"+1", "'+1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {R"csv(=HYPERLINK("x","y"))csv", R"csv("'=HYPERLINK(""x"",""y"")")csv"},
        {"-1", "-1"},
        {"a=b", "a=b"},
        {"'=x", "'=x"},
        {"a\nb", "a" + fffd + "b"},
        {"a\r\n=b", "a" + fffd + fffd + "=b"},
        {"\t=1", fffd + "=1"},
        {"\x1b]0;x\x07", fffd + "]0;x" + fffd},
        {"\xc2\x9bx\x7f", fffd + "x" + fffd},
        {"\xff=", fffd + "="},
        {"a,b", "\"a,b\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvNameField(c.name), c.field) << c.name;
    }
}

TEST(FieldsTest, JsonStringsEscapedAndValidUtf8) {
    const struct {
        std::string_view text;
        std::string_view json;
    } cases[] = {
        {"a", "\"a\""},
        {R"(q"b\)", R"("q\"b\\")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"\xc3\xa9", "\"\xc3\xa9\""},
        {"\xff", "\"\xef\xbf\xbd\""},
        // Plain runs before, between and after the escapes and the multibyte characters.
        {"ab\"cd\\ef\ngh\x01ij\xc3\xa9kl\xffmn", R"("ab\"cd\\ef\ngh\u0001ij)"
                                                 "\xc3\xa9kl\xef\xbf\xbdmn\""},
    };
    for (const auto& c : cases) {
        // The text already in the string shows that the function appends and does not overwrite.
        std::string out = "x";
        appendJsonString(out, c.text);
        std::string expected = "x";
        expected += c.json;
        EXPECT_EQ(out, expected) << c.text;
    }
}

TEST(FieldsTest, BlockHeaderAsHeadWritesItWithTheNameQuoted) {
    const struct {
        // Quoting turns a line break into the two characters \n, so the header stays on one line
        // whatever the name holds.
        std::string name;
        std::string header;
    } cases[] = {
        {"copy.txt", "==> copy.txt <==\n"},
        {"-", "==> - <==\n"},
        {"my copy.txt", "==> 'my copy.txt' <==\n"},
        // A name that would forge a passing block, and one that would retitle the terminal.
        {"x.txt <==\nAll input is legal.\nPASSED",
         R"(==> 'x.txt <=='$'\n''All input is legal.'$'\n''PASSED' <==)"
         "\n"},
        {"\x1b]0;owned\x07.txt", R"(==> ''$'\033'']0;owned'$'\a''.txt' <==)"
                                 "\n"},
        {"txt." + bidi(0x80, 0xae) + "exe", R"(==> 'txt.'$'\342\200\256''exe' <==)"
                                            "\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(blockHeader(c.name), c.header) << c.name;
    }
}

}  // namespace
}  // namespace copyspeed
