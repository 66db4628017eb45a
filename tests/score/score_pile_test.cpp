/*
 * Runs whole piles of copies from command-line arguments to final output and exit status.
 * optionsOf parses the arguments, and scoreInMemory scores given contents in place of files, with
 * an optional sent text for grading. Two further tests look at the steps beneath: scorePile with
 * its read and write callbacks, where the order of calls matters, and PileRun, which is fed one
 * file at a time and returns a piece for each requested format. The results of PileRun are
 * compared with separate single-format runs.
 */
#include "score/score_pile.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "digest/sha256.hpp"

namespace copyspeed {
namespace {

// The arguments are views, so the strings behind them must outlive the parsing; the callers use
// literals. EXPECT is used because the fatal ASSERT macros need a function that returns void.
ScoreOptions optionsOf(const std::vector<std::string_view>& arguments) {
    const CommandLine command = parseCommandLine(arguments);
    EXPECT_EQ(command.action, CommandLine::Action::score) << command.error;
    return command.options;
}

TEST(ScorePileTest, OutputAndExitStatusOfAPile) {
    const std::optional<std::string> legal = "PARIS PARIS\n";
    const std::optional<std::string> illegal = "PA*S-\n";
    // Left without a value, which stands for a file that cannot be read.
    const std::optional<std::string> unreadable;
    // The exit status is 0 when the copies are legal, 1 with an illegal one and 2 with an
    // unreadable one, and the higher status wins: illegal, unreadable, illegal gives 2. Text
    // blocks get headings with several files but not with one. The line end of a copy is not
    // reported as an illegal character.
    const struct {
        const char* name;
        std::vector<std::string_view> arguments;
        std::vector<std::optional<std::string>> contents;
        std::string output;
        int exit_status;
    } cases[] = {
        {"one_legal_text",
         {"--speed", "20", "a"},
         {legal},
         "All input is legal.\n"
         "Total bit count= 100  Total Word count= 2  Total character count= 10\n"
         "Time required to copy stated text = 9.999999E-2   minutes.\n"
         "Apparent speed (5 char/word Punct numbers double) WPM =  20.000\n"
         "Actual Speed   (50 bits/word)                     WPM =  20.000\n"
         "Alt W Speed of Keyboard progam                    WPM =  20\n",
         0},
        // The unreadable file has no block, and the blocks around it are separated once.
        {"named_blocks",
         {"--speed", "20", "a", "b", "c"},
         {illegal, unreadable, illegal},
         "==> a <==\n"
         "The  3 th character is illegal.\n"
         "The  5 th character is illegal.\n"
         "\n"
         "==> c <==\n"
         "The  3 th character is illegal.\n"
         "The  5 th character is illegal.\n",
         2},
        {"csv_rows_in_order",
         {"--format", "csv", "--speed", "20", "b,1", "a"},
         {illegal, legal},
         "file,status,bits,words,characters,minutes,apparent_wpm,actual_wpm,keyboard_wpm,"
         "illegal_positions\n"
         "\"b,1\",illegal,,,,,,,,3 5\n"
         "a,legal,100,2,10,0.099999994,20.000,20.000,20,\n",
         1},
        {"json_unreadable",
         {"--format=json", "--speed", "20", "x"},
         {unreadable},
         "{\"file\":\"x\",\"status\":\"unreadable\",\"bits\":null,\"words\":null,"
         "\"characters\":null,\"minutes\":null,\"apparent_wpm\":null,\"actual_wpm\":null,"
         "\"keyboard_wpm\":null,\"illegal_positions\":[]}\n",
         2},
        // Fewer contents than names: the files without are not read.
        {"missing_contents",
         {"--format", "csv", "--speed", "20", "a", "b"},
         {legal},
         "file,status,bits,words,characters,minutes,apparent_wpm,actual_wpm,keyboard_wpm,"
         "illegal_positions\n"
         "a,legal,100,2,10,0.099999994,20.000,20.000,20,\n"
         "b,unreadable,,,,,,,,\n",
         2},
    };
    for (const auto& c : cases) {
        const PileOutput pile = scoreInMemory(optionsOf(c.arguments), c.contents);
        EXPECT_EQ(pile.output, c.output) << c.name;
        EXPECT_EQ(pile.exit_status, c.exit_status) << c.name;
    }
}

TEST(ScorePileTest, GradedAgainstTheSentText) {
    // Two lines with CR LF ends grade like "PARIS PARIS": the line end acts as the gap between
    // words, and the lower-case copies match.
    const std::string sent = "PARIS\r\nPARIS\r\n";
    // Speed 5 with ratio 0.4 is 2 WPM, so the 100 bits last one minute and 5 x 2 x 1 = 10 solid
    // characters are needed, just what the copy has. With no solid minutes 0 are needed, and one
    // error within the limit of 1 passes. A legal copy that fails its grade gives exit status 1,
    // as an illegal one does.
    const struct {
        const char* name;
        std::vector<std::string_view> arguments;
        std::vector<std::optional<std::string>> contents;
        std::string output;
        int exit_status;
    } cases[] = {
        {"passed",
         {"--format=csv", "--speed=5", "--ratio=0.4", "--sent=s", "a"},
         {"paris paris\n"},
         "file,status,bits,words,characters,minutes,apparent_wpm,actual_wpm,keyboard_wpm,"
         "illegal_positions,errors,solid_characters,needed_characters,passed\n"
         "a,legal,100,2,10,1,2.000,2.000,5,,0,10,10,yes\n",
         0},
        // 5 x 20 wpm x 1 minute: ten characters are far from enough.
        {"not_passed_at_a_higher_speed",
         {"--format=csv", "--speed=20", "--sent=s", "a", "b"},
         {"paris paris\n", "PA*S\n"},
         "file,status,bits,words,characters,minutes,apparent_wpm,actual_wpm,keyboard_wpm,"
         "illegal_positions,errors,solid_characters,needed_characters,passed\n"
         "a,legal,100,2,10,0.099999994,20.000,20.000,20,,0,10,100,no\n"
         "b,illegal,,,,,,,,3,,,,\n",
         1},
        {"errors_rule_only",
         {"--format=csv", "--speed=20", "--sent=s", "--solid-minutes=0", "--max-errors=1", "a"},
         {"PARIS PARIE\n"},
         "file,status,bits,words,characters,minutes,apparent_wpm,actual_wpm,keyboard_wpm,"
         "illegal_positions,errors,solid_characters,needed_characters,passed\n"
         "a,legal,96,2,10,0.096,20.833,20.000,20,,1,9,0,yes\n",
         0},
    };
    for (const auto& c : cases) {
        const PileOutput pile = scoreInMemory(optionsOf(c.arguments), c.contents, sent);
        EXPECT_EQ(pile.output, c.output) << c.name;
        EXPECT_EQ(pile.exit_status, c.exit_status) << c.name;
        EXPECT_EQ(pile.error, "") << c.name;
    }
}

TEST(ScorePileTest, ASentTextThatCannotBeUsedStopsTheRun) {
    const ScoreOptions options = optionsOf({"--speed", "20", "--sent", "s t", "a"});
    // Half the limit of 100000. Two such lines reach it exactly, and the further E in the too-long
    // case makes 100001.
    const std::string line(50000, 'E');
    const struct {
        const char* name;
        std::optional<std::string> sent;
        std::string error;
    } cases[] = {
        {"unreadable", std::nullopt, "--sent: 's t': Input/output error"},
        {"too_long", line + "\n" + line + "\nE\n", "--sent: 's t': longer than 100000 characters"},
    };
    for (const auto& c : cases) {
        const PileOutput pile = scoreInMemory(options, {"PARIS"}, c.sent);
        EXPECT_EQ(pile.error, c.error) << c.name;
        // The run ends with status 2 and no output, although the copy itself could be scored.
        EXPECT_EQ(pile.exit_status, 2) << c.name;
        EXPECT_EQ(pile.output, "") << c.name;
    }
    // The largest sent text is taken.
    const PileOutput largest = scoreInMemory(options, {"PARIS"}, line + "\n" + line + "\n*\n");
    EXPECT_EQ(largest.error, "");
    // PARIS contains no E, so nothing matches: 5 characters replaced and 99995 missed make 100000
    // errors.
    EXPECT_NE(largest.output.find("Errors against the sent text = 100000\n"), std::string::npos);
}

// Each file's output goes out before the next file is read, so that a message about a file that
// cannot be read comes after the output of the files before it.
TEST(ScorePileTest, EachFileIsWrittenBeforeTheNextIsRead) {
    const ScoreOptions options = optionsOf({"--format", "csv", "--speed", "20", "a", "b", "c"});
    // Both callbacks append to one list, which records how reads and writes interleave.
    std::vector<std::string> events;
    const int status = scorePile(
        options,
        [&events](std::size_t index) -> CopyRead {
            events.push_back("read " + std::to_string(index));
            return readCopyFile("PARIS");
        },
        [&events](std::string_view text) {
            // The text up to the first comma is enough to tell the pieces apart: "file" for the
            // header, then the file name of a row. The header goes out before the first read.
            events.push_back("write " + std::string(text.substr(0, text.find(','))));
        });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"write file", "read 0", "write a", "read 1",
                                                "write b", "read 2", "write c"}));
}

// The page takes the CSV and the JSON of one run, a file at a time: each is the run in that
// format alone, and every file is scored once for all of them.
TEST(ScorePileTest, ARunInSeveralFormatsAtOnceIsTheRunInEachFormat) {
    const std::string sent = "PARIS PARIS\n";
    // An error in the copy, an illegal character, an unreadable file, a copy one character over
    // the limit of 2000 and a copy without errors. The last run names one file and so takes the
    // first of these.
    const std::vector<std::optional<std::string>> contents = {
        "PARIS PARIE\n", "PA*S\n", std::nullopt, std::string(2001, 'E'), "paris paris"};
    const std::vector<std::vector<std::string_view>> runs = {
        {"--speed", "20", "a", "b", "c", "d", "e"},
        {"--speed", "20", "--sent", "s", "--max-errors", "1", "a", "b", "c", "d", "e"},
        {"--speed", "20", "--sent", "s", "e"},
    };
    const std::vector<OutputFormat> formats = {OutputFormat::json, OutputFormat::csv,
                                               OutputFormat::text, OutputFormat::html};
    // Read as the command line reads a file whole for its report: with the digest of its bytes.
    const auto read = [](const std::string& bytes, std::size_t limit) {
        CopyFile file = readCopyFile(bytes, limit);
        file.digest = sha256(bytes);
        return file;
    };
    for (const auto& arguments : runs) {
        ScoreOptions options = optionsOf(arguments);
        // The run is given a pointer to this object, so it is declared before the run and outlives
        // it.
        std::optional<Grading> grading;
        if (options.sent_file) {
            // std::get throws if gradingFrom returned something other than a Grading, so a refused
            // sent text ends the test here.
            grading.emplace(std::get<Grading>(gradingFrom(options, read(sent, SENT_TEXT_LIMIT))));
        }
        PileRun run(options, formats, grading ? &*grading : nullptr);
        // Holds one string per format, in the order of formats; the pieces and the closing are
        // appended by the same index.
        std::vector<std::string> outputs = run.opening();
        for (std::size_t index = 0; !run.done(); ++index) {
            // Stops the test if the run is not done after its last file, before contents.at could
            // throw.
            ASSERT_LT(index, options.files.size());
            // Both branches are wrapped in CopyRead because a file and an error code have no
            // common type for the conditional.
            const std::vector<std::string> pieces =
                run.next(contents.at(index) ? CopyRead(read(*contents.at(index), COPY_LIMIT))
                                            : CopyRead(std::make_error_code(std::errc::io_error)));
            ASSERT_EQ(pieces.size(), formats.size());
            for (std::size_t i = 0; i < formats.size(); ++i) {
                outputs[i] += pieces[i];
            }
        }
        const std::vector<std::string> closing = run.closing();
        for (std::size_t i = 0; i < formats.size(); ++i) {
            outputs[i] += closing.at(i);
            // Changed after the last piece has been taken, so that the same options can drive a
            // run in this format alone. The sent text is passed even when the arguments do not ask
            // for grading.
            options.format = formats[i];
            const PileOutput alone = scoreInMemory(options, contents, sent);
            EXPECT_EQ(outputs[i], alone.output) << arguments.size() << " " << i;
            EXPECT_EQ(run.exitStatus(), alone.exit_status) << arguments.size();
        }
    }
}

}  // namespace
}  // namespace copyspeed
