/*
 * Takes the HTML report from its parts to the whole page. Escaping and the date are tried on their
 * own in tables. The last test builds a report as a caller would: options go to the constructor,
 * add is called once for each file in order, and document gives the page, which is searched for
 * text that must or must not be there.
 */
#include "score/html_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "score/options.hpp"

namespace copyspeed {
namespace {

// Controls come out as a backslash, u and four hex digits: the bytes e2 81 a6 are U+2066 and are
// shown by that number. Each stray byte becomes one U+FFFD, and the text around it stays.
TEST(HtmlReportTest, TextNeverBecomesMarkup) {
    const struct {
        std::string_view text;
        std::string_view html;
    } cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
        {R"(a & "b")", "a &amp; &quot;b&quot;"},
        // Controls and the bidirectional controls are shown, never obeyed.
        {"line\nend\ttab\x1b[31m", R"(line\u000Aend\u0009tab\u001B[31m)"},
        {"\x7f and \xc2\x85", R"(\u007F and \u0085)"},
        {"\xe2\x81\xa6x\xe2\x81\xa9 \xe2\x80\x8f \xd8\x9c", R"(\u2066x\u2069 \u200F \u061C)"},
        // Not UTF-8: U+FFFD; other characters as they are.
        {"caf\xe9 \xff", "caf\xef\xbf\xbd \xef\xbf\xbd"},
        {"caf\xc3\xa9 \xe2\x98\xba \xf0\x9f\x93\xbb", "caf\xc3\xa9 \xe2\x98\xba \xf0\x9f\x93\xbb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(htmlText(c.text), c.html) << c.text;
    }
    // A right-to-left override that nothing ends, as a name may hold one to pass for another.
    const std::string override_left = {'\xe2', '\x80', '\xae'};
    EXPECT_EQ(htmlText("abc" + override_left + "txt.exe"), R"(abc\u202Etxt.exe)");
}

// Days are whole spans of 86400 seconds in UTC, so 86399 is still the first day. 2000 divides by
// 400 and has a February 29; 2100 does not. 253402300799 is the last second of the year 9999, and
// the next would need a fifth digit. A sign, a blank or an exponent gives no date.
TEST(HtmlReportTest, DateOfSourceDateEpoch) {
    const struct {
        std::string_view seconds;
        std::optional<std::string> date;
    } cases[] = {
        {"0", "1970-01-01"},
        {"86399", "1970-01-01"},
        {"86400", "1970-01-02"},
        {"951782400", "2000-02-29"},
        {"1767225600", "2026-01-01"},
        {"1798761599", "2026-12-31"},
        {"4107542400", "2100-03-01"},
        {"253402300799", "9999-12-31"},
        {"253402300800", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"12 ", std::nullopt},
        {"1e9", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utcDateOfEpoch(c.seconds), c.date) << c.seconds;
    }
}

TEST(HtmlReportTest, RosterFirstThenASectionForEachFile) {
    ScoreOptions options;
    options.settings = measurementSettings(50, 20, 1.0F);
    options.format = OutputFormat::html;
    options.title = "Test <1>";
    options.date = "2027-01-02";
    options.files = {"a.txt", "<b>.txt"};
    HtmlReport report(options, nullptr);
    CopyScore legal = scoreCopy(CopyFile{"PARIS PARIS", false, {}, std::nullopt}, options.settings);
    // The digest is handed in, not taken from the score: it covers the text with its line end,
    // which the scored copy lacks.
    report.add("a.txt", legal, sha256("PARIS PARIS\n"));
    CopyScore unread;
    unread.status = CopyStatus::unreadable;
    report.add("<b>.txt", unread, std::nullopt);
    const std::string html = report.document();
    EXPECT_TRUE(
        html.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                         R"(<meta http-equiv="Content-Security-Policy" content="default-src )"
                         "'none'; style-src 'sha256-"));
    EXPECT_NE(html.find("<title>Test &lt;1&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find(R"(<time datetime="2027-01-02">2027-01-02</time>)"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // A raw tag here would be the second file's name let through unescaped.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    const std::size_t roster = html.find(R"(<h2 id="roster">)");
    const std::size_t first = html.find(R"(<section class="file" id="file-1")");
    const std::size_t second = html.find(R"(<section class="file" id="file-2")");
    ASSERT_NE(roster, std::string::npos);
    EXPECT_LT(roster, first);
    EXPECT_LT(first, second);
    // The link goes by the file's number, so its target does not depend on the name.
    EXPECT_NE(html.find(R"(<a href="#file-2">&lt;b&gt;.txt</a>)"), std::string::npos);
    EXPECT_NE(html.find(hexDigits(sha256("PARIS PARIS\n"))), std::string::npos);
    EXPECT_NE(html.find("Total bit count= 100  Total Word count= 2"), std::string::npos);
    EXPECT_NE(html.find("The file could not be read."), std::string::npos);
}

}  // namespace
}  // namespace copyspeed
