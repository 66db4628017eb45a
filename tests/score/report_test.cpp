/*
 * Checks the text, CSV and JSON produced for a scored copy, character by character. Small builders
 * turn a string into a CopyScore through scoreCopy, or set the status by hand, and the tests pass
 * that score with its settings to textLines, csvRow and jsonLine, then to Report, which joins the
 * pieces into the output of a run. Grading adds further lines and columns, and a timed layout of
 * the sent text adds details after them. Many expected strings are written out in full, so a
 * change in wording, rounding or column order must be made here too.
 */
#include "score/report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace copyspeed {
namespace {

// 50 bits a word at 20 WPM and ratio 1.0 make 1000 bits a minute, so PARIS, at 50 bits, takes
// about 0.05 minutes.
const MeasurementSettings STANDARD = measurementSettings(50, 20, 1.0F);

// Scores without a grading. A score and its settings travel separately, so a test that scores with
// other settings must hand the same ones to the report function as well.
CopyScore scored(const std::string& copy, const MeasurementSettings& settings = STANDARD) {
    return scoreCopy(CopyFile{copy, false, {}, std::nullopt}, settings);
}

// The true flag is what gives the too-long status: the content is empty, so its length plays no
// part.
CopyScore tooLong() {
    return scoreCopy(CopyFile{"", true, {}, std::nullopt}, STANDARD);
}

// There is no content to score, so the status is set directly and the other fields keep their
// defaults.
CopyScore unreadable() {
    CopyScore score;
    score.status = CopyStatus::unreadable;
    return score;
}

// Must match to the character, with the double spaces, the padded numbers and the spelling
// "progam". 100 bits at 1000 bits a minute would be 0.1 minutes, but the value is the float just
// below it, printed as 9.999999E-2 here and as 0.099999994 in the CSV and JSON.
const std::vector<std::string> WORKED_EXAMPLE = {
    "All input is legal.",
    "Total bit count= 100  Total Word count= 2  Total character count= 10",
    "Time required to copy stated text = 9.999999E-2   minutes.",
    "Apparent speed (5 char/word Punct numbers double) WPM =  20.000",
    "Actual Speed   (50 bits/word)                     WPM =  20.000",
    "Alt W Speed of Keyboard progam                    WPM =  20",
};

// Positions count from 1: in PA*S- the star is 3 and the hyphen 5, with a line for each and no
// figures. An overflow still opens with "All input is legal.", since its characters were accepted.
// The 1490 zeros stay below the 2000-character limit; in Morse units a 0 with its gap takes 22,
// and 1490 x 22 + 4 = 32784, above 32767.
TEST(ReportTest, TextLinesAreTheScreens) {
    EXPECT_EQ(textLines(scored("PARIS PARIS"), STANDARD), WORKED_EXAMPLE);
    EXPECT_EQ(textLines(scored("PA*S-"), STANDARD),
              (std::vector<std::string>{"The  3 th character is illegal.",
                                        "The  5 th character is illegal."}));
    EXPECT_EQ(textLines(scored(std::string(1490, '0')), STANDARD),
              (std::vector<std::string>{"All input is legal.", "Error 6 at pgm-ctr: 3103"}));
    EXPECT_EQ(textLines(tooLong(), STANDARD),
              (std::vector<std::string>{"Copy has exceeded 2000 chars. Abend."}));
    // No lines at all, unlike an empty copy, which is legal and has figures.
    EXPECT_TRUE(textLines(unreadable(), STANDARD).empty());
}

TEST(ReportTest, FiguresInTheScreensDigits) {
    // 32767 x 100 x 1.9 is about 6.2 million bits a minute, so the 8 bits of a single e last about
    // 1.285e-06 minutes. A fifth of a word in that time gives the six-digit speed.
    const MeasurementSettings widest = measurementSettings(32767, 100, 1.9F);
    // Minutes are bits / (bits per word x speed x ratio), and the apparent speed is characters / 5
    // / minutes. An empty copy still counts 4 bits, so its minutes are 0.004 and the division by
    // them holds. With -50 bits a word the minutes and the apparent speed turn negative while the
    // actual speed stays 20.000. In the ratio case 60 x 0.96666667 gives 58.000, and the keyboard
    // speed remains 60.
    const struct {
        const char* name;
        CopyScore score;
        MeasurementSettings settings;
        std::string row;
        std::string speeds_line;
    } cases[] = {
        {"worked_example", scored("PARIS PARIS"), STANDARD,
         "a,legal,100,2,10,0.099999994,20.000,20.000,20,",
         "Apparent speed (5 char/word Punct numbers double) WPM =  20.000"},
        {"empty_copy", scored(""), STANDARD, "a,legal,4,1,0,0.0039999997,0.000,20.000,20,",
         "Apparent speed (5 char/word Punct numbers double) WPM =   0.000"},
        // A speed too wide for the screen's field: the screen marks it, the row does not.
        {"wide_field", scored("e", widest), widest,
         "a,legal,8,1,1,1.2849899e-06,155643.250,190.000,100,",
         "Apparent speed (5 char/word Punct numbers double) WPM = %155643.250"},
        {"negative_bits_per_word", scored("PARIS", measurementSettings(-50, 20, 1.0F)),
         measurementSettings(-50, 20, 1.0F), "a,legal,50,1,5,-0.049999997,-20.000,20.000,20,",
         "Apparent speed (5 char/word Punct numbers double) WPM = -20.000"},
        {"ratio_example", scored("PARIS PARIS", measurementSettings(50, 60, 0.96666667F)),
         measurementSettings(50, 60, 0.96666667F), "a,legal,100,2,10,0.03448276,58.000,58.000,60,",
         "Apparent speed (5 char/word Punct numbers double) WPM =  58.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvRow("a", c.score, c.settings), c.row) << c.name;
        // Index 3 is the apparent speed, the fourth line of a legal copy. at() throws if there are
        // fewer lines, so the test fails instead of reading past the end.
        EXPECT_EQ(textLines(c.score, c.settings).at(3), c.speeds_line) << c.name;
    }
}

TEST(ReportTest, CsvRowsOfEveryStatus) {
    // Ten columns. Rows without figures keep their commas, so they too split into ten fields.
    EXPECT_EQ(csvHeader(),
              "file,status,bits,words,characters,minutes,apparent_wpm,actual_wpm,keyboard_wpm,"
              "illegal_positions");
    // In "*A-B?c:" the characters at 1, 3 and 7 are illegal, while the question mark and the
    // lower-case c are accepted. The positions are joined by blanks, not commas, so they stay in
    // one unquoted field. A legal row ends in a comma because that last field is empty.
    const struct {
        CopyScore score;
        std::string row;
    } cases[] = {
        {scored("PARIS"), "a,legal,50,1,5,0.049999997,20.000,20.000,20,"},
        {scored("*A-B?c:"), "a,illegal,,,,,,,,1 3 7"},
        {scored(std::string(1490, '0')), "a,overflow,,,,,,,,"},
        {tooLong(), "a,too-long,,,,,,,,"},
        {unreadable(), "a,unreadable,,,,,,,,"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvRow("a", c.score, STANDARD), c.row);
    }
}

TEST(ReportTest, CsvQuotesFileNamesThatNeedIt) {
    // A comma or a quote puts the field in quotes, with inner quotes doubled; a blank does not. A
    // leading = gets an apostrophe, which keeps a spreadsheet from reading the name as a formula.
    // In the last case e2 82 starts a three-byte character that the comma cuts short: the two
    // bytes become two U+FFFD, and the comma survives and still calls for quotes.
    const struct {
        std::string name;
        std::string field;
    } cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"a,b", "\"a,b\""},
        {R"(say "hi")", R"("say ""hi""")"},
        // A line end is a control character: U+FFFD, so that no record is split.
        {"two\nlines", "two\xef\xbf\xbdlines"},
        {"cr\r", "cr\xef\xbf\xbd"},
        {"=cmd", "'=cmd"},
        // UTF-8 throughout, as in the JSON: a byte that starts no character is U+FFFD.
        {"caf\xc3\xa9\xff", "caf\xc3\xa9\xef\xbf\xbd"},
        {"cut\xe2\x82,", "\"cut\xef\xbf\xbd\xef\xbf\xbd,\""},
    };
    for (const auto& c : cases) {
        // The unreadable score keeps the rest of the row constant, so a failure points at the name
        // field.
        EXPECT_EQ(csvRow(c.name, unreadable(), STANDARD), c.field + ",unreadable,,,,,,,,");
    }
}

TEST(ReportTest, JsonLinesOfEveryStatus) {
    // Missing figures are null, not zero or left out, so a reader finds the same keys whatever the
    // status. The illegal positions remain an array, empty when there are none.
    const std::string no_figures =
        "\"bits\":null,\"words\":null,\"characters\":null,\"minutes\":null,"
        "\"apparent_wpm\":null,\"actual_wpm\":null,\"keyboard_wpm\":null,";
    const struct {
        CopyScore score;
        std::string line;
    } cases[] = {
        {scored("PARIS PARIS"),
         "{\"file\":\"a\",\"status\":\"legal\",\"bits\":100,\"words\":2,\"characters\":10,"
         "\"minutes\":0.099999994,\"apparent_wpm\":20.000,\"actual_wpm\":20.000,"
         "\"keyboard_wpm\":20,\"illegal_positions\":[]}"},
        {scored("*A-"),
         R"({"file":"a","status":"illegal",)" + no_figures + R"("illegal_positions":[1,3]})"},
        {scored(std::string(1490, '0')),
         R"({"file":"a","status":"overflow",)" + no_figures + R"("illegal_positions":[]})"},
        {tooLong(),
         R"({"file":"a","status":"too-long",)" + no_figures + R"("illegal_positions":[]})"},
        {unreadable(),
         R"({"file":"a","status":"unreadable",)" + no_figures + R"("illegal_positions":[]})"},
    };
    for (const auto& c : cases) {
        // Compared as text, so 20.000 must keep its three decimals although 20 would be the same
        // JSON number.
        EXPECT_EQ(jsonLine("a", c.score, STANDARD), c.line);
    }
}

TEST(ReportTest, JsonFileNamesAreValidStrings) {
    // JSON escapes the controls below 0x20, where the CSV replaces them, and lets 0x7f through.
    // Bytes that form no valid character are replaced singly: c0 af gives two U+FFFD and ed a0 80
    // three, while e2 before c3 a9 gives one and the character after it is kept. Literals such as
    // "a\xff" and "b" are written apart because b is a hex digit and would otherwise join the
    // escape.
    const struct {
        const char* name;
        std::string file;
        std::string json;
    } cases[] = {
        {"quote_and_backslash", R"(a"b\c)", R"("a\"b\\c")"},
        {"controls", "\t\n\r\b\f\x01\x1f\x7f", "\"\\t\\n\\r\\b\\f\\u0001\\u001f\x7f\""},
        {"utf8_kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
        {"invalid_byte",
         "a\xff"
         "b",
         "\"a\xef\xbf\xbd"
         "b\""},
        {"cut_sequence",
         "\xe2\x82"
         "b",
         "\"\xef\xbf\xbd\xef\xbf\xbd"
         "b\""},
        {"cut_by_a_lead", "\xe2\xc3\xa9", "\"\xef\xbf\xbd\xc3\xa9\""},
        {"cut_at_the_end", "a\xc3", "\"a\xef\xbf\xbd\""},
        {"overlong", "\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"surrogate", "\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
    };
    for (const auto& c : cases) {
        const std::string line = jsonLine(c.file, unreadable(), STANDARD);
        const std::string prefix = "{\"file\":";
        ASSERT_TRUE(line.starts_with(prefix)) << c.name;
        // One character more than the expected string is compared: the comma after it shows that
        // the JSON string ends there.
        EXPECT_EQ(line.substr(prefix.size(), c.json.size() + 1), c.json + ",") << c.name;
    }
}

TEST(ReportTest, TextBlocksAreNamedAndSeparatedAsHeadWritesThem) {
    // The report remembers whether it has written a block. The blank line goes before a later
    // block, not after an earlier one, so an unreadable file at the start or in the middle leaves
    // no stray blank line. This makes the order of the fileOutput calls part of the result.
    Report report(OutputFormat::text, STANDARD, true);
    EXPECT_EQ(report.opening(), "");
    std::string out;
    out += report.fileOutput("missing", unreadable());
    out += report.fileOutput("a", scored("PARIS PARIS"));
    out += report.fileOutput("gone", unreadable());
    out += report.fileOutput("b", scored("PA*S"));
    out += report.fileOutput("-", tooLong());
    std::string expected = "==> a <==\n";
    for (const std::string& line : WORKED_EXAMPLE) {
        expected += line + "\n";
    }
    expected += "\n==> b <==\nThe  3 th character is illegal.\n";
    expected += "\n==> - <==\nCopy has exceeded 2000 chars. Abend.\n";
    EXPECT_EQ(out, expected);

    // With the third argument false, the block has no heading.
    Report single(OutputFormat::text, STANDARD, false);
    EXPECT_EQ(single.fileOutput("a", scored("PA*S")), "The  3 th character is illegal.\n");
}

TEST(ReportTest, CsvAndJsonReportsHaveOneLinePerFile) {
    // The third argument is true here too but adds no headings, as the rows carry the file name.
    // An unreadable file gets a row, whereas in text it leaves nothing.
    Report csv(OutputFormat::csv, STANDARD, true);
    EXPECT_EQ(csv.opening(), csvHeader() + "\n");
    EXPECT_EQ(csv.fileOutput("gone", unreadable()), "gone,unreadable,,,,,,,,\n");
    Report json(OutputFormat::json, STANDARD, true);
    EXPECT_EQ(json.opening(), "");
    EXPECT_EQ(json.fileOutput("a", scored("*")), jsonLine("a", scored("*"), STANDARD) + "\n");
}

// Graded against the worked example's text, with 10 characters of solid copy and at most one
// error to pass.
const Grading WORKED_GRADING{SentText("PARIS PARIS"), GradingRules{10, 1}, std::nullopt,
                             std::nullopt};

// Uses the grading without a timed layout, so the text ends at the verdict and no details follow.
CopyScore graded(const std::string& copy) {
    return scoreCopy(CopyFile{copy, false, {}, std::nullopt}, STANDARD, &WORKED_GRADING);
}

TEST(ReportTest, GradedCopies) {
    const std::vector<std::string> grade_lines = {
        "Errors against the sent text = 0",
        "Solid copy = 10 characters, 10 needed",
        "PASSED",
    };
    std::vector<std::string> passed = WORKED_EXAMPLE;
    passed.insert(passed.end(), grade_lines.begin(), grade_lines.end());
    EXPECT_EQ(textLines(graded("PARIS PARIS"), STANDARD), passed);
    // Z for S is one error, which the rules allow, but the unbroken run is 5 + 4 = 9 characters,
    // the gap between the words not counted, and 10 are needed. One rule met is not enough to
    // pass.
    const std::vector<std::string> failed = textLines(graded("PARIS PARIZ"), STANDARD);
    // The last three lines are taken because the figures above them differ from the worked
    // example's.
    EXPECT_EQ(std::vector<std::string>(failed.end() - 3, failed.end()),
              (std::vector<std::string>{"Errors against the sent text = 1",
                                        "Solid copy = 9 characters, 10 needed", "NOT PASSED"}));
    // Only a legal copy is graded.
    EXPECT_EQ(textLines(graded("PA*S"), STANDARD),
              (std::vector<std::string>{"The  3 th character is illegal."}));

    EXPECT_EQ(csvHeader(true),
              "file,status,bits,words,characters,minutes,apparent_wpm,actual_wpm,keyboard_wpm,"
              "illegal_positions,errors,solid_characters,needed_characters,passed");
    // Z takes 14 units where S takes 8, so the bits rise from 100 to 106 and the apparent speed is
    // 10 / 5 / 0.106 = 18.868. A copy that is not legal has empty grade columns in the CSV and
    // nulls in the JSON, not a "no" or false.
    const struct {
        const char* name;
        CopyScore score;
        std::string row;
        std::string json_end;
    } cases[] = {
        {"passed", graded("PARIS PARIS"),
         "a,legal,100,2,10,0.099999994,20.000,20.000,20,,0,10,10,yes",
         R"("illegal_positions":[],"errors":0,"solid_characters":10,"needed_characters":10,"passed":true})"},
        {"not_passed", graded("PARIS PARIZ"), "a,legal,106,2,10,0.106,18.868,20.000,20,,1,9,10,no",
         R"("errors":1,"solid_characters":9,"needed_characters":10,"passed":false})"},
        {"illegal", graded("PA*S"), "a,illegal,,,,,,,,3,,,,",
         R"("illegal_positions":[3],"errors":null,"solid_characters":null,"needed_characters":null,"passed":null})"},
        {"unreadable", unreadable(), "a,unreadable,,,,,,,,,,,,",
         R"("errors":null,"solid_characters":null,"needed_characters":null,"passed":null})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvRow("a", c.score, STANDARD, true), c.row) << c.name;
        EXPECT_TRUE(jsonLine("a", c.score, STANDARD, true).ends_with(c.json_end)) << c.name;
    }
    // Without --sent the grade's columns are not there, even for a graded copy.
    EXPECT_EQ(csvRow("a", graded("PARIS PARIS"), STANDARD),
              "a,legal,100,2,10,0.099999994,20.000,20.000,20,");

    // The fourth argument turns on the grade columns in the opening and in the rows together; if
    // they disagreed, the header would not fit the rows.
    Report csv(OutputFormat::csv, STANDARD, false, true);
    EXPECT_EQ(csv.opening(), csvHeader(true) + "\n");
    EXPECT_EQ(csv.fileOutput("a", graded("PARIS PARIZ")),
              csvRow("a", graded("PARIS PARIZ"), STANDARD, true) + "\n");
    Report json(OutputFormat::json, STANDARD, false, true);
    EXPECT_EQ(json.fileOutput("a", graded("PA*S")),
              jsonLine("a", graded("PA*S"), STANDARD, true) + "\n");
}

// The same rules with a timed layout, which brings the details into the score. It reads STANDARD
// while being initialised, and constants in one source file are initialised from top to bottom, so
// STANDARD must stay defined above it.
const Grading DETAILED_GRADING{SentText("PARIS PARIS"), GradingRules{10, 1},
                               timedSentLayout("PARIS PARIS", {}, STANDARD.effective_speed),
                               std::nullopt};

CopyScore detailed(const std::string& copy) {
    return scoreCopy(CopyFile{copy, false, {}, std::nullopt}, STANDARD, &DETAILED_GRADING);
}

TEST(ReportTest, DetailsOfAGradedCopy) {
    const std::vector<std::string> lines = textLines(detailed("PARIS PARIZ"), STANDARD);
    // The details come after the verdict. In the marks = is a right character and R a replaced
    // one, and the gap between words stays blank so that the three rows line up.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 6, lines.end()), (std::vector<std::string>{
                                                                          "NOT PASSED",
                                                                          "Sent  : PARIS PARIS",
                                                                          "Copy  : PARIS PARIZ",
                                                                          "Marks : ===== ====R",
                                                                          "Errors by minute = 1",
                                                                          "Confusions = S>Z 1",
                                                                      }));
    EXPECT_EQ(textLines(detailed("PA*S"), STANDARD),
              (std::vector<std::string>{"The  3 th character is illegal."}));

    EXPECT_TRUE(csvHeader(true, true).ends_with(",passed,errors_by_minute,confusions,solid_from"));
    // Details belong to a grade: asking for them without the grade columns adds nothing to the
    // header.
    EXPECT_EQ(csvHeader(false, true), csvHeader());
    // A copy of E against PARIS PARIS is aligned with the final S: nine characters are missed (M)
    // and one replaced (R), which makes 10 errors. No character is solid, so solid_from is null in
    // the JSON and empty in the CSV, while a run from the first character gives 1. The alignment
    // appears in the JSON but has no CSV column.
    const struct {
        const char* name;
        CopyScore score;
        std::string row;
        std::string json_end;
    } cases[] = {
        {"replaced", detailed("PARIS PARIZ"),
         "a,legal,106,2,10,0.106,18.868,20.000,20,,1,9,10,no,1,S>Z:1,1",
         R"("passed":false,"errors_by_minute":[1],"confusions":[{"sent":"S","copied":"Z","count":1}],)"
         R"("solid_from":1,"alignment":{"sent":"PARIS PARIS","copy":"PARIS PARIZ","marks":"===== ====R"}})"},
        {"nothing_in_common", detailed("E"),
         "a,legal,8,1,1,0.007999999,25.000,20.000,20,,10,0,10,no,10,S>E:1,",
         R"("errors_by_minute":[10],"confusions":[{"sent":"S","copied":"E","count":1}],"solid_from":null,)"
         R"("alignment":{"sent":"PARIS PARIS","copy":"----- ----E","marks":"MMMMM MMMMR"}})"},
        {"illegal", detailed("PA*S"), "a,illegal,,,,,,,,3,,,,,,,",
         R"("passed":null,"errors_by_minute":null,"confusions":null,"solid_from":null,"alignment":null})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvRow("a", c.score, STANDARD, true, true), c.row) << c.name;
        const std::string json = jsonLine("a", c.score, STANDARD, true, true);
        EXPECT_TRUE(json.ends_with(c.json_end)) << c.name << ": " << json;
    }
    Report csv(OutputFormat::csv, STANDARD, false, true, true);
    EXPECT_EQ(csv.opening(), csvHeader(true, true) + "\n");
}

TEST(ReportTest, TheAlignedViewInPiecesOf72Columns) {
    // Builds details by hand, so the wrapping is tested without scoring. Sent and copy are equal
    // and the marks all blank, which lets the loop below derive the other two rows from the first.
    const auto view_of = [](const std::string& sent) {
        GradeDetails details;
        details.view = {sent, sent, std::string(sent.size(), ' ')};
        details.errors_by_minute = {0, 2};
        return details;
    };
    const std::string words =
        "ABCD EFGH IJKL MNOP QRST UVWX YZAB CDEF GHIJ KLMN OPQR STUV WXYZ ABCD EFGH";
    const std::string row72(72, 'E');
    // A piece holds up to 72 columns, and a gap is looked for within 73, since the gap itself is
    // dropped at the cut. The words make 74 columns with their last gap at index 69, so the pieces
    // are 0 to 68 and 70 onwards. With no gap in the window the cut falls at 72: 150 characters
    // become 72 + 72 + 6, and 73 followed by " A" leave "T A".
    const struct {
        const char* name;
        std::string sent;
        std::vector<std::string> rows;  // the Sent rows of the pieces
    } cases[] = {
        {"fits", row72, {row72}},
        {"cut_at_the_last_gap_within_73_columns", words, {words.substr(0, 69), words.substr(70)}},
        {"gap_at_the_73rd_column", row72 + " AB", {row72, "AB"}},
        {"no_gap", std::string(150, 'T'), {std::string(72, 'T'), std::string(72, 'T'), "TTTTTT"}},
        {"gap_just_past_the_window", std::string(73, 'T') + " A", {std::string(72, 'T'), "T A"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = detailLines(view_of(c.sent));
        std::vector<std::string> sent_rows;
        // A piece takes three rows and a blank line, hence the step of 4. The last piece has no
        // blank line but is followed by the two summary lines: two pieces make 3 + 1 + 3 + 2 = 9
        // lines, and the loop stops after i = 4.
        for (std::size_t i = 0; i + 2 < lines.size(); i += 4) {
            EXPECT_TRUE(lines[i].starts_with("Sent  : ")) << c.name << ": " << lines[i];
            EXPECT_EQ(lines[i + 1], "Copy  : " + lines[i].substr(8)) << c.name;
            // Every mark a blank: the row is its label, its trailing blanks removed.
            EXPECT_EQ(lines[i + 2], "Marks :") << c.name;
            sent_rows.push_back(lines[i].substr(8));
            // Holds for pieces before the last one; after the last, lines[i + 3] is already the
            // errors line.
            if (i + 3 < lines.size() - 2) {
                EXPECT_EQ(lines[i + 3], "") << c.name;
            }
        }
        EXPECT_EQ(sent_rows, c.rows) << c.name;
        EXPECT_EQ(lines[lines.size() - 2], "Errors by minute = 0 2") << c.name;
        EXPECT_EQ(lines.back(), "Confusions = none") << c.name;
    }
}

TEST(ReportTest, ConfusionsMostFrequentFirstThenByCodePoint) {
    // The count decides first, so 5>H with 2 leads. Ties go by the sent character and then the
    // copied one, which puts A>4 before A>B. Order follows the character shown, not the stored
    // byte: \x01 is the lowest byte here but comes last.
    GradeDetails details;
    // \x82 shows as U+00E9 and \x01 as U+263A, above every ASCII character.
    details.confusions = {{'\x01', 'A', 1}, {'5', 'H', 2},    {'A', 'B', 1},
                          {'V', '4', 1},    {'\x82', 'E', 1}, {'A', '4', 1}};
    const std::vector<std::string> lines = detailLines(details);
    EXPECT_EQ(lines.back(), "Confusions = 5>H 2, A>4 1, A>B 1, V>4 1, \u00e9>E 1, \u263a>A 1");
}

}  // namespace
}  // namespace copyspeed
