#include "command/fields.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace copyspeed {
namespace {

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
    };
    for (const auto& c : cases) {
        std::string out = "x";
        appendJsonString(out, c.text);
        EXPECT_EQ(out, "x" + std::string(c.json)) << c.text;
    }
}

TEST(FieldsTest, BlockHeaderAsHeadWritesIt) {
    EXPECT_EQ(blockHeader("copy.txt"), "==> copy.txt <==\n");
    EXPECT_EQ(blockHeader("-"), "==> - <==\n");
}

}  // namespace
}  // namespace copyspeed
