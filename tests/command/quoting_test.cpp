#include "command/quoting.hpp"

#include <gtest/gtest.h>

#include <string>

namespace copyspeed {
namespace {

TEST(QuotingTest, FileNamesAreQuotedAsCoreutilsQuotesThem) {
    // What cat(1) of GNU coreutils 9 writes for a missing file of each name, in a UTF-8 locale.
    const struct {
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

TEST(QuotingTest, ValuesAreAlwaysQuoted) {
    const struct {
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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validUtf8(c.text), c.valid);
    }
}

}  // namespace
}  // namespace copyspeed
