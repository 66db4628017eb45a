/*
 * Turns argument lists into settings, files or one error message and checks each outcome. The
 * lists are built by hand or through withValue and go to parseCommandLine, whose CommandLine says
 * by its action what comes next. Options are examined where the action is score; a usage_error is
 * judged by its exact message or by the option it names. Reading goes from left to right and stops
 * at the first error or at a request for help or the version, while the need for --sent is judged
 * on the line as a whole.
 */
#include "score/options.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace copyspeed {
namespace {

CommandLine parsed(const std::vector<std::string_view>& arguments) {
    return parseCommandLine(arguments);
}

// The command line with one option's value among the required ones.
CommandLine withValue(std::string_view option, std::string_view value) {
    // The value under test follows a good --speed and a file, so the line can fail only on that
    // value. Where the option is --speed itself, the later value wins over the 20.
    std::vector<std::string_view> arguments = {"--speed", "20", "copy.txt"};
    arguments.emplace_back(option);
    arguments.emplace_back(value);
    return parseCommandLine(arguments);
}

TEST(OptionsTest, SettingValuesAsTheScreensReadThem) {
    const struct {
        std::string_view option;
        std::string_view value;
        std::int16_t bits_per_word;
        std::int16_t keyer_speed;
        float ratio;
    } cases[] = {
        {"--bits-per-word", "50", 50, 20, 1.0F},
        {"--bits-per-word", "0", 50, 20, 1.0F},
        {"--bits-per-word", "0.5", 50, 20, 1.0F},  // half to even: 0, which gives 50
        {"--bits-per-word", "0.6", 1, 20, 1.0F},
        {"--bits-per-word", "-3", -3, 20, 1.0F},
        {"--bits-per-word", "32767", 32767, 20, 1.0F},
        {"--bits-per-word", "-32768", -32768, 20, 1.0F},
        {"--bits-per-word", "-32768.5", -32768, 20, 1.0F},
        {"--bits-per-word", "&HFFFF", -1, 20, 1.0F},
        {"--speed", "5", 50, 5, 1.0F},
        {"--speed", "100", 50, 100, 1.0F},
        {"--speed", "100.5", 50, 100, 1.0F},
        {"--speed", "5.5", 50, 6, 1.0F},
        {"--speed", "  60  ", 50, 60, 1.0F},
        {"--speed", "&H14", 50, 20, 1.0F},
        {"--speed", "&o24", 50, 20, 1.0F},
        {"--speed", "2E1", 50, 20, 1.0F},
        {"--speed", "20.", 50, 20, 1.0F},
        {"--speed", "+2.0d+1", 50, 20, 1.0F},
        {"--ratio", "0.1", 50, 20, 0.1F},
        {"--ratio", "1.9", 50, 20, 1.9F},
        {"--ratio", "1.90000001", 50, 20, 1.9F},
        {"--ratio", ".96666667", 50, 20, 0.96666667F},
    };
    for (const auto& c : cases) {
        const CommandLine command = withValue(c.option, c.value);
        // A refusal ends the test here, as the settings are compared only for an accepted line.
        ASSERT_EQ(command.action, CommandLine::Action::score) << c.option << " " << c.value;
        const MeasurementSettings& settings = command.options.settings;
        EXPECT_EQ(settings.bits_per_word, c.bits_per_word) << c.option << " " << c.value;
        EXPECT_EQ(settings.keyer_speed, c.keyer_speed) << c.option << " " << c.value;
        EXPECT_EQ(settings.speed_ratio, c.ratio) << c.option << " " << c.value;
    }
}

// The range is checked after rounding: 4.5 goes to the even 4 and is refused, though 5.5 passes,
// and -32768.6 becomes -32769, though -32768.5 passes. 1.9000001 is refused because its nearest
// single is the one above that of 1.9. &H10000 needs 17 bits, &19 has a digit that is not octal,
// and a sign may not stand before &H. The message repeats the value as given, with control bytes
// in the $'...' form of a shell.
TEST(OptionsTest, RefusedValuesNameTheOptionAndWhatItAccepts) {
    const struct {
        std::string_view option;
        std::string_view value;
        std::string_view error;
    } cases[] = {
        // Too large for 16 bits: the screen ends with error 6.
        {"--bits-per-word", "32767.5",
         "--bits-per-word: '32767.5' is not a bits-per-word setting from -32768 to 32767"},
        {"--bits-per-word", "-32768.6",
         "--bits-per-word: '-32768.6' is not a bits-per-word setting from -32768 to 32767"},
        // Asked again.
        {"--speed", "4", "--speed: '4' is not a keyer speed setting from 5 to 100"},
        {"--speed", "4.5", "--speed: '4.5' is not a keyer speed setting from 5 to 100"},
        {"--speed", "101", "--speed: '101' is not a keyer speed setting from 5 to 100"},
        {"--speed", "", "--speed: '' is not a keyer speed setting from 5 to 100"},
        {"--speed", "abc", "--speed: 'abc' is not a keyer speed setting from 5 to 100"},
        {"--speed", "-20", "--speed: '-20' is not a keyer speed setting from 5 to 100"},
        {"--speed", "32768", "--speed: '32768' is not a keyer speed setting from 5 to 100"},
        {"--ratio", "0.0999999", "--ratio: '0.0999999' is not a speed ratio from 0.1 to 1.9"},
        {"--ratio", "1.9000001", "--ratio: '1.9000001' is not a speed ratio from 0.1 to 1.9"},
        {"--ratio", "0", "--ratio: '0' is not a speed ratio from 0.1 to 1.9"},
        {"--ratio", "1e39", "--ratio: '1e39' is not a speed ratio from 0.1 to 1.9"},
        // A number and nothing else: never a silently shorter value.
        {"--bits-per-word", "",
         "--bits-per-word: '' is not a bits-per-word setting from -32768 to 32767"},
        {"--bits-per-word", "abc",
         "--bits-per-word: 'abc' is not a bits-per-word setting from -32768 to 32767"},
        {"--bits-per-word", "  ",
         "--bits-per-word: '  ' is not a bits-per-word setting from -32768 to 32767"},
        {"--bits-per-word", "&",
         "--bits-per-word: '&' is not a bits-per-word setting from -32768 to 32767"},
        {"--bits-per-word", "&H",
         "--bits-per-word: '&H' is not a bits-per-word setting from -32768 to 32767"},
        {"--bits-per-word", "&H10000",
         "--bits-per-word: '&H10000' is not a bits-per-word setting from -32768 to 32767"},
        {"--bits-per-word", "-&H1F",
         "--bits-per-word: '-&H1F' is not a bits-per-word setting from -32768 to 32767"},
        {"--bits-per-word", ".",
         "--bits-per-word: '.' is not a bits-per-word setting from -32768 to 32767"},
        {"--ratio", "1,5", "--ratio: '1,5' is not a speed ratio from 0.1 to 1.9"},
        {"--ratio", "1.5.", "--ratio: '1.5.' is not a speed ratio from 0.1 to 1.9"},
        {"--ratio", "1e", "--ratio: '1e' is not a speed ratio from 0.1 to 1.9"},
        {"--ratio", "1e-", "--ratio: '1e-' is not a speed ratio from 0.1 to 1.9"},
        {"--speed", "20abc", "--speed: '20abc' is not a keyer speed setting from 5 to 100"},
        {"--speed", " 60 wpm", "--speed: ' 60 wpm' is not a keyer speed setting from 5 to 100"},
        {"--speed", "&H1G", "--speed: '&H1G' is not a keyer speed setting from 5 to 100"},
        {"--speed", "&19", "--speed: '&19' is not a keyer speed setting from 5 to 100"},
        {"--speed", "2 0", "--speed: '2 0' is not a keyer speed setting from 5 to 100"},
        // Blanks only: a tab, a no-break space or a line end is no blank around the number.
        {"--speed", "\t20", "--speed: ''$'\\t''20' is not a keyer speed setting from 5 to 100"},
        {"--speed", "20\n", "--speed: '20'$'\\n' is not a keyer speed setting from 5 to 100"},
        {"--speed", "20\xc2\xa0",
         "--speed: '20\xc2\xa0' is not a keyer speed setting from 5 to 100"},
        // Editing bytes are characters of the value, not edits; shown escaped, not sent raw.
        {"--speed", "201\x08", "--speed: '201'$'\\b' is not a keyer speed setting from 5 to 100"},
        {"--speed", "20\x7f", "--speed: '20'$'\\177' is not a keyer speed setting from 5 to 100"},
        {"--speed", "9\x1b", "--speed: '9'$'\\033' is not a keyer speed setting from 5 to 100"},
        {"--format", "xml", "--format: 'xml' is not one of text, csv, json and html"},
        {"--format", "CSV", "--format: 'CSV' is not one of text, csv, json and html"},
    };
    for (const auto& c : cases) {
        const CommandLine command = withValue(c.option, c.value);
        EXPECT_EQ(command.action, CommandLine::Action::usage_error) << c.option << " " << c.value;
        // The whole message is compared, so a change to the wording, the range or the quoting
        // shows up here.
        EXPECT_EQ(command.error, c.error);
    }
}

TEST(OptionsTest, AValueLongerThanTheLineEditorTakesIsRefused) {
    // The line editor keeps 255 codes; a longer value would be read cut short, so it is refused.
    const struct {
        // The lengths lie on both sides of the limit: 253 blanks and the 20 make 255 codes, as do
        // 0. with 252 zeros and a 6, and one more is refused. Blanks and zeros count like other
        // codes, even where they hardly change the number.
        std::string value;
        bool accepted;
    } cases[] = {
        {std::string(253, ' ') + "20", true},
        {std::string(254, ' ') + "20", false},
        {"0." + std::string(252, '0') + "6", true},
        {"0." + std::string(253, '0') + "6", false},
    };
    for (const auto& c : cases) {
        const CommandLine command = parsed({"--speed", "20", "--bits-per-word", c.value, "a"});
        EXPECT_EQ(command.action == CommandLine::Action::score, c.accepted) << c.value.size();
    }
}

// After -- the arguments are files, even --format, and a lone - is a file as well. An option that
// needs a value takes the next argument as it is, so -3 is a number there and not an option. A
// shortened name counts if just one option begins with it, as with --b, --r and --fo. Files keep
// their order and may stand before the options. A repeated option is no error: the later json
// replaces csv.
TEST(OptionsTest, FormsOfTheCommandLine) {
    const struct {
        const char* name;
        std::vector<std::string_view> arguments;
        std::vector<std::string> files;
        OutputFormat format;
    } cases[] = {
        {"value_after_blank", {"--speed", "20", "a"}, {"a"}, OutputFormat::text},
        {"value_after_equals", {"--speed=20", "--format=csv", "a"}, {"a"}, OutputFormat::csv},
        {"files_first",
         {"a", "b", "--format", "json", "--speed", "20"},
         {"a", "b"},
         OutputFormat::json},
        {"standard_input", {"--speed", "20", "-"}, {"-"}, OutputFormat::text},
        {"end_of_options",
         {"--speed", "20", "--", "--format", "-x"},
         {"--format", "-x"},
         OutputFormat::text},
        {"last_value_wins",
         {"--format", "csv", "--speed", "20", "--format", "json", "a"},
         {"a"},
         OutputFormat::json},
        {"unique_prefixes",
         {"--spe", "20", "--fo=csv", "--b", "40", "--r", "1", "a"},
         {"a"},
         OutputFormat::csv},
        {"negative_value",
         {"--bits-per-word", "-3", "--speed", "20", "a"},
         {"a"},
         OutputFormat::text},
    };
    for (const auto& c : cases) {
        const CommandLine command = parsed(c.arguments);
        ASSERT_EQ(command.action, CommandLine::Action::score) << c.name << ": " << command.error;
        EXPECT_EQ(command.options.files, c.files) << c.name;
        EXPECT_EQ(command.options.format, c.format) << c.name;
    }
}

TEST(OptionsTest, DefaultsAndTheEffectiveSpeed) {
    const CommandLine plain = parsed({"--speed", "20", "a"});
    EXPECT_EQ(plain.options.settings.bits_per_word, 50);
    EXPECT_EQ(plain.options.settings.speed_ratio, 1.0F);
    // The keyer speed times the ratio, here 20 * 1.
    EXPECT_EQ(plain.options.settings.effective_speed, 20.0F);
    EXPECT_EQ(plain.options.format, OutputFormat::text);
    // The ratio screen's example: the product is a tie that rounds to 58 exactly.
    const CommandLine example = parsed({"--speed", "60", "--ratio", ".96666667", "a"});
    // 60 times the single of .96666667 is 58 + 2^-19, half of the 2^-18 between singles there, and
    // 58 is the even neighbour.
    EXPECT_EQ(example.options.settings.effective_speed, 58.0F);
}

// A name is cut at the = before it is looked up, so --colour=red is reported as --colour, and a
// shortened name is reported in full: --he=yes speaks of --help. Short options are not joined,
// which makes -hx one unknown name. --speedy is longer than --speed and so no prefix of it. Of the
// two bad values in the last case only the one of --speed is named.
TEST(OptionsTest, UsageErrors) {
    const struct {
        std::vector<std::string_view> arguments;
        std::string_view error;
    } cases[] = {
        {{"a"}, "--speed: required, a keyer speed setting from 5 to 100"},
        {{"--speed", "20"}, "FILE: none given ('-' is standard input)"},
        {{"a", "--speed"}, "--speed: needs a value, a keyer speed setting from 5 to 100"},
        {{"--speed", "20", "--colour", "a"}, "--colour: unknown option"},
        {{"--speed", "20", "--colour=red", "a"}, "--colour: unknown option"},
        {{"--speed", "20", "-s", "a"}, "-s: unknown option"},
        {{"--help=yes"}, "--help: takes no value"},
        {{"--he=yes"}, "--help: takes no value"},
        {{"--speed", "20", "-hx", "a"}, "-hx: unknown option"},
        {{"--speed", "20", "--speedy", "a"}, "--speedy: unknown option"},
        // A prefix of more than one option names none of them.
        {{"--s", "20", "a"}, "--s: ambiguous option, could be --speed, --sent or --solid-minutes"},
        {{"--speed", "20", "--s=x", "a"},
         "--s: ambiguous option, could be --speed, --sent or --solid-minutes"},
        // A name that would garble the message is quoted as coreutils quotes file names.
        {{"--speed", "20", "--a b", "a"}, "'--a b': unknown option"},
        {{"--speed", "20", "--\x1b[2J", "a"}, "'--'$'\\033''[2J': unknown option"},
        // The first error stops the reading.
        {{"--speed", "0", "--format", "xml", "a"},
         "--speed: '0' is not a keyer speed setting from 5 to 100"},
    };
    for (const auto& c : cases) {
        const CommandLine command = parsed(c.arguments);
        EXPECT_EQ(command.action, CommandLine::Action::usage_error) << c.error;
        EXPECT_EQ(command.error, c.error);
    }
}

// The page puts a refusal at the field of its option, so each refusal says which option it is
// about, whatever its wording; a refusal about no option (a name, the FILEs) names none.
TEST(OptionsTest, ARefusalNamesTheOptionItIsAbout) {
    const struct {
        std::vector<std::string_view> arguments;
        // Follows the option at fault, not the words typed: a line without --speed is about speed,
        // though the name never occurs in it. A missing --sent is charged to the option that needs
        // it, so --solid-minutes alone names solid_minutes. --speedy and --s do not settle on one
        // option and leave this empty, as does a line without a FILE.
        std::optional<OptionId> refused;
    } cases[] = {
        {{"--speed", "4", "a"}, OptionId::speed},
        {{"a"}, OptionId::speed},
        {{"--speed", "20", "--ratio=1,5", "a"}, OptionId::ratio},
        {{"--speed", "20", "--bits-per-word", "40000", "a"}, OptionId::bits_per_word},
        {{"--speed", "20", "--format", "xml", "a"}, OptionId::format},
        {{"--speed", "20", "--version=1", "a"}, OptionId::version},
        {{"--speed", "20", "a", "--sent"}, OptionId::sent},
        {{"--speed", "20", "--sent", "s", "--max-errors", "2001", "a"}, OptionId::max_errors},
        {{"--speed", "20", "--solid-minutes", "1", "a"}, OptionId::solid_minutes},
        {{"--speed", "20", "--speedy", "a"}, std::nullopt},
        {{"--s", "20", "a"}, std::nullopt},
        {{"--speed", "20"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const CommandLine command = parsed(c.arguments);
        EXPECT_EQ(command.action, CommandLine::Action::usage_error) << command.error;
        EXPECT_EQ(command.refused, c.refused) << command.error;
    }
}

TEST(OptionsTest, GradingValues) {
    const struct {
        std::vector<std::string_view> arguments;
        std::int32_t solid_minutes;
        // Empty when no limit is given, which differs from 0, a limit that allows no error.
        std::optional<std::int32_t> max_errors;
    } cases[] = {
        {{}, DEFAULT_SOLID_MINUTES, std::nullopt},
        {{"--solid-minutes", "0"}, 0, std::nullopt},
        {{"--solid-minutes", "60"}, 60, std::nullopt},
        {{"--solid-minutes", " 7 "}, 7, std::nullopt},
        {{"--solid-minutes=007"}, 7, std::nullopt},
        {{"--max-errors", "0"}, DEFAULT_SOLID_MINUTES, 0},
        {{"--max-errors", "2000"}, DEFAULT_SOLID_MINUTES, 2000},
        {{"--max-errors", "4", "--solid-minutes", "2"}, 2, 4},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> arguments = {"--speed", "20", "--sent", "sent.txt", "a"};
        // The grading options go in after the FILE, so they must be read there too.
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine command = parsed(arguments);
        ASSERT_EQ(command.action, CommandLine::Action::score) << command.error;
        EXPECT_EQ(command.options.sent_file, "sent.txt");
        EXPECT_EQ(command.options.solid_minutes, c.solid_minutes);
        EXPECT_EQ(command.options.max_errors, c.max_errors);
    }
    EXPECT_EQ(parsed({"--speed", "20", "a"}).options.sent_file, std::nullopt);
    EXPECT_FALSE(parsed({"--speed", "20", "--sent", "s", "a"}).options.details);
    EXPECT_TRUE(parsed({"--speed", "20", "--sent", "s", "--details", "a"}).options.details);
    // --details stands before --sent here and is accepted, so its need for --sent can be judged
    // only once the whole line is read.
    EXPECT_TRUE(parsed({"--det", "--speed", "20", "a", "--sent=s"}).options.details);
}

// Counts are read more strictly than the settings: 1.5 is not rounded, and 1e1 and +3 are refused,
// where --speed takes 5.5, 2E1 and +2.0d+1. The twenty nines do not fit 64 bits and must be
// refused, not wrapped into the range. With --max-errors and --solid-minutes both lacking --sent,
// there is still one message, about --max-errors.
TEST(OptionsTest, GradingRefusals) {
    const struct {
        std::vector<std::string_view> arguments;
        std::string_view error;
    } cases[] = {
        {{"--sent", "s", "--solid-minutes", "61"},
         "--solid-minutes: '61' is not a whole number from 0 to 60"},
        {{"--sent", "s", "--solid-minutes", "-1"},
         "--solid-minutes: '-1' is not a whole number from 0 to 60"},
        {{"--sent", "s", "--solid-minutes", "1.5"},
         "--solid-minutes: '1.5' is not a whole number from 0 to 60"},
        {{"--sent", "s", "--solid-minutes", "1e1"},
         "--solid-minutes: '1e1' is not a whole number from 0 to 60"},
        {{"--sent", "s", "--solid-minutes", ""},
         "--solid-minutes: '' is not a whole number from 0 to 60"},
        {{"--sent", "s", "--solid-minutes", " "},
         "--solid-minutes: ' ' is not a whole number from 0 to 60"},
        {{"--sent", "s", "--solid-minutes", "99999999999999999999"},
         "--solid-minutes: '99999999999999999999' is not a whole number from 0 to 60"},
        {{"--sent", "s", "--max-errors", "2001"},
         "--max-errors: '2001' is not a whole number from 0 to 2000"},
        {{"--sent", "s", "--max-errors", "+3"},
         "--max-errors: '+3' is not a whole number from 0 to 2000"},
        {{"--sent", "s", "--max-errors", "4 errors"},
         "--max-errors: '4 errors' is not a whole number from 0 to 2000"},
        {{"--sent"}, "--sent: needs a value, a file of at most 100000 characters"},
        // The rules of a pass need the text to grade against.
        {{"--solid-minutes", "1"}, "--solid-minutes: only with --sent"},
        {{"--max-errors", "4", "--solid-minutes", "1"}, "--max-errors: only with --sent"},
        {{"--details"}, "--details: only with --sent"},
    };
    for (const auto& c : cases) {
        // A complete line that would score by itself, so the refusal comes from the added
        // arguments.
        std::vector<std::string_view> arguments = {"--speed", "20", "a"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine command = parsed(arguments);
        EXPECT_EQ(command.action, CommandLine::Action::usage_error) << c.error;
        EXPECT_EQ(command.error, c.error);
    }
}

TEST(OptionsTest, GradingRulesFromTheEffectiveSpeed) {
    const CommandLine command = parsed({"--speed", "20", "--ratio", "1.5", "--sent", "s",
                                        "--solid-minutes", "2", "--max-errors", "4", "a"});
    // The effective speed is 20 * 1.5 = 30 words a minute, and two minutes of it at five
    // characters a word make 300.
    EXPECT_EQ(gradingRules(command.options).needed_characters, 300);
    EXPECT_EQ(gradingRules(command.options).max_errors, 4);
    // 13 * 0.7 is about 9.1, not a whole speed, yet the count must come out whole.
    EXPECT_EQ(gradingRules(parsed({"--speed", "13", "--ratio", "0.7", "--sent", "s", "a"}).options)
                  .needed_characters,
              45);
}

// Whatever decides the line first wins. --version before --speed 0 gives the version, as the bad
// value is not reached; --speed 0 before --help is an error, as the help is not reached. A line
// with nothing but --help lacks --speed and a FILE and still gives help, so those checks must not
// come before it.
TEST(OptionsTest, HelpAndVersionEndTheReading) {
    EXPECT_EQ(parsed({"--help"}).action, CommandLine::Action::help);
    EXPECT_EQ(parsed({"-h"}).action, CommandLine::Action::help);
    EXPECT_EQ(parsed({"--he"}).action, CommandLine::Action::help);
    EXPECT_EQ(parsed({"--v"}).action, CommandLine::Action::version);
    EXPECT_EQ(parsed({"--version", "--speed", "0"}).action, CommandLine::Action::version);
    EXPECT_EQ(parsed({"--speed", "0", "--help"}).action, CommandLine::Action::usage_error);
    EXPECT_EQ(versionText(),
              "copyspeed-score 1.0.0\n"
              "Copyright (c) 2026 the copyspeed developers\n"
              "Free software under the MIT licence: free to change and share, with no warranty.\n");
}

TEST(OptionsTest, HelpShowsEveryOptionOfTheTable) {
    const std::string help = helpText();
    EXPECT_TRUE(
        help.starts_with("Usage: copyspeed-score [--bits-per-word N] --speed N [--ratio R]\n"
                         "       [--format text|csv|json|html] [--files-from LIST]\n"
                         "       [--sent FILE [--solid-minutes M] [--max-errors E] [--details]]\n"
                         "       [--title TEXT] FILE...\n"));
    EXPECT_NE(help.find("\n  -h, --help\n"), std::string::npos);
    // Going through the option table makes an option added there without its text in the help fail
    // here.
    for (const CommandOption& option : OPTIONS) {
        // The blank in front keeps a name from being found only as the tail of a longer word.
        std::string line = " ";
        line += option.name;
        EXPECT_NE(help.find(line), std::string::npos) << option.name;
        EXPECT_NE(help.find(option.help), std::string::npos) << option.name;
    }
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        // The line end is not counted, so a line may fill all 80 columns.
        EXPECT_LE(end - start, 80U) << help.substr(start, end - start);
        start = end + 1;
    }
}

}  // namespace
}  // namespace copyspeed
