/*
 * Checks how the arguments of the sending program become a SendCommand: which values are accepted
 * and how they round, which are refused and in what words, and how switches, shortened names and
 * defaults behave. The two table tests pass their rows through parsed() and check the action along
 * with the values or the error text. The last test holds the help text against the SEND_OPTIONS
 * table. The tests share no changing state.
 */
#include "send/send_options.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace copyspeed {
namespace {

// Taking a vector lets a test write its arguments as a braced list; the views point at string
// literals, which outlive the call.
SendCommand parsed(const std::vector<std::string_view>& arguments) {
    return parseSendCommandLine(arguments);
}

// The rows cover shortened names (--sp), =value, hexadecimal (&H14 is 20), blanks around a number,
// exponents (2E3 is 2000) and values on the limits, such as tone 3999 at rate 8000, just below
// half the rate. Without --farnsworth the overall speed equals --speed.
TEST(SendOptionsTest, ValuesReadAsTheSpeedScreenReadsThem) {
    const struct {
        std::vector<std::string_view> arguments;
        SendingOptions sending;
        // True when the overall speed ends up below --speed: 13 against 20 sets it, 20 against 20
        // does not, although the option was given.
        bool farnsworth;
    } cases[] = {
        {{"--speed", "20"}, {20, 20, 600, 5, 48000}, false},
        {{"--speed=20.5"}, {20, 20, 600, 5, 48000}, false},  // half to even
        {{"--speed", "5.5"}, {6, 6, 600, 5, 48000}, false},
        {{"--speed", " &H14 "}, {20, 20, 600, 5, 48000}, false},
        {{"--sp", "100", "--farn", "5"}, {100, 5, 600, 5, 48000}, true},
        {{"--farnsworth", "20", "--speed", "20"}, {20, 20, 600, 5, 48000}, false},
        {{"--farnsworth", "13", "--speed", "20"}, {20, 13, 600, 5, 48000}, true},
        {{"--speed", "20", "--tone", "100", "--rise", "0", "--rate", "8000"},
         {20, 20, 100, 0, 8000},
         false},
        {{"--speed", "20", "--tone", "4000", "--rise", "20", "--rate", "192000"},
         {20, 20, 4000, 20, 192000},
         false},
        {{"--speed", "20", "--tone", "3999", "--rate", "8000"}, {20, 20, 3999, 5, 8000}, false},
        {{"--speed", "20", "--rate", "44100.4", "--tone", "2E3"}, {20, 20, 2000, 5, 44100}, false},
    };
    for (const auto& c : cases) {
        const SendCommand command = parsed(c.arguments);
        // A refused row ends the test here and prints the parser's own error, so the values below
        // come from an accepted line.
        ASSERT_EQ(command.action, SendCommand::Action::send) << command.error;
        EXPECT_EQ(command.sending.speed, c.sending.speed) << c.arguments[1];
        EXPECT_EQ(command.sending.farnsworth, c.sending.farnsworth) << c.arguments[1];
        EXPECT_EQ(command.sending.tone, c.sending.tone) << c.arguments[1];
        EXPECT_EQ(command.sending.rise, c.sending.rise) << c.arguments[1];
        EXPECT_EQ(command.sending.rate, c.sending.rate) << c.arguments[1];
        EXPECT_EQ(command.farnsworth, c.farnsworth) << c.arguments[1];
    }
}

// Messages quote the value as typed, not as rounded: '100.6', not 101. Tone 4000 can be refused
// only once the --rate 8000 after it is known, so that check cannot be made while --tone is being
// read.
TEST(SendOptionsTest, RefusalsNameTheOptionAndWhatItTakes) {
    const struct {
        std::vector<std::string_view> arguments;
        std::string_view error;
    } cases[] = {
        {{}, "--speed: required, a speed from 5 to 100"},
        {{"text.txt"}, "--speed: required, a speed from 5 to 100"},
        {{"--speed", "4"}, "--speed: '4' is not a speed from 5 to 100"},
        {{"--speed", "100.6"}, "--speed: '100.6' is not a speed from 5 to 100"},
        {{"--speed", "20 WPM"}, "--speed: '20 WPM' is not a speed from 5 to 100"},
        {{"--speed", ""}, "--speed: '' is not a speed from 5 to 100"},
        {{"--speed"}, "--speed: needs a value, a speed from 5 to 100"},
        {{"--speed", "20", "--farnsworth", "21"},
         "--farnsworth: '21' is not an overall speed from 5 to the --speed 20"},
        {{"--farnsworth", "4", "--speed", "20"},
         "--farnsworth: '4' is not an overall speed from 5 to the --speed"},
        {{"--speed", "20", "--tone", "99"},
         "--tone: '99' is not a tone from 100 to 4000 Hz below half the --rate"},
        {{"--speed", "20", "--tone", "4000", "--rate", "8000"},
         "--tone: '4000' is not a tone from 100 to 4000 Hz below half the --rate 8000"},
        {{"--speed", "20", "--rise", "21"}, "--rise: '21' is not a rise time from 0 to 20 ms"},
        {{"--speed", "20", "--rise", "-1"}, "--rise: '-1' is not a rise time from 0 to 20 ms"},
        {{"--speed", "20", "--rate", "192001"},
         "--rate: '192001' is not a sample rate from 8000 to 192000"},
        {{"--speed", "20", "--r", "1"}, "--r: ambiguous option, could be --rise or --rate"},
        {{"--speed", "20", "a.txt", "b.txt"}, "b.txt: a second TEXT; one only"},
        {{"--speed", "20", "--quiet=1"}, "--quiet: takes no value"},
        {{"--speed", "20", "-x"}, "-x: unknown option"},
    };
    for (const auto& c : cases) {
        const SendCommand command = parsed(c.arguments);
        // EXPECT and not ASSERT, so one wrong message does not hide the rows after it.
        EXPECT_EQ(command.action, SendCommand::Action::usage_error);
        EXPECT_EQ(command.error, c.error);
    }
}

TEST(SendOptionsTest, OutputTextAndSwitches) {
    // After -- an argument that starts with a dash is the TEXT and no longer an option.
    const SendCommand command =
        parsed({"-o", "out.wav", "--quiet", "--speed", "20", "--", "-text.txt"});
    ASSERT_EQ(command.action, SendCommand::Action::send);
    EXPECT_EQ(command.output, "out.wav");
    EXPECT_EQ(command.text_file, "-text.txt");
    EXPECT_TRUE(command.quiet);
    // --speed is the one option a line must have; the others fall back to defaults.
    const SendCommand plain = parsed({"--speed", "20"});
    EXPECT_EQ(plain.output, "-");
    EXPECT_EQ(plain.text_file, "-");
    EXPECT_FALSE(plain.quiet);
    // A shortened long option takes its value after =, the short form takes it joined on.
    EXPECT_EQ(parsed({"--out=x.wav", "--speed", "20"}).output, "x.wav");
    EXPECT_EQ(parsed({"-ox.wav", "--speed", "20"}).output, "x.wav");
    // --help and --version end the reading, whatever follows.
    EXPECT_EQ(parsed({"--speed", "20", "-h", "--bad"}).action, SendCommand::Action::help);
    // No --speed is needed here: the check for required options does not apply to --version.
    EXPECT_EQ(parsed({"--vers"}).action, SendCommand::Action::version);
    // Reading goes from left to right, so the unknown --bad is refused before --help is reached.
    EXPECT_EQ(parsed({"--bad", "--help"}).action, SendCommand::Action::usage_error);
}

TEST(SendOptionsTest, HelpNamesEveryOption) {
    const std::string help = sendHelpText();
    // Walking the table itself means that an option added there must also show its name and help
    // in the text.
    for (const SendOption& option : SEND_OPTIONS) {
        EXPECT_NE(help.find(option.name), std::string::npos) << option.name;
        EXPECT_NE(help.find(option.help), std::string::npos) << option.name;
    }
    // Only the start is compared, so a new version number does not break this.
    EXPECT_TRUE(sendVersionText().starts_with("copyspeed-send "));
}

}  // namespace
}  // namespace copyspeed
