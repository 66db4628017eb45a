/*
 * Checks how the listener's arguments become an action with its options, or a usage error with its
 * wording. The first two tests run tables of accepted and refused lines, and the last shows which
 * argument decides when several could.
 */
#include "listen/listen_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace copyspeed {
namespace {

using Action = ListenCommand::Action;

ListenCommand parse(const std::vector<std::string_view>& arguments) {
    return parseListenCommandLine(arguments);
}

// Names may be shortened, as in "--spe", and a value may follow "=" or stand as the next argument.
// " 19.5 " loses its blanks and rounds to 20. After "--" even "--speed" is a file, and so are "-"
// and an empty argument.
TEST(ListenOptionsTest, OptionsInAnyOrderAndEveryFormOfAValue) {
    const struct {
        std::vector<std::string_view> arguments;
        std::optional<std::int16_t> speed;
        ListenFormat format;
        std::vector<std::string> files;
    } cases[] = {
        {{"a.wav"}, std::nullopt, ListenFormat::text, {"a.wav"}},
        {{"--speed", "20", "a.wav", "-"}, 20, ListenFormat::text, {"a.wav", "-"}},
        {{"a.wav", "--speed=22", "--format=csv"}, 22, ListenFormat::csv, {"a.wav"}},
        {{"--spe", " 19.5 ", "--f", "json", "a.wav"}, 20, ListenFormat::json, {"a.wav"}},
        {{"--speed", "100", "--", "--speed"}, 100, ListenFormat::text, {"--speed"}},
        {{"--speed", "5", "--format", "text", ""}, 5, ListenFormat::text, {""}},
    };
    for (const auto& c : cases) {
        const ListenCommand command = parse(c.arguments);
        // A failure here ends the whole test, so later rows are not tried.
        ASSERT_EQ(command.action, Action::listen) << command.error;
        EXPECT_EQ(command.options.speed, c.speed);
        EXPECT_EQ(command.options.format, c.format);
        EXPECT_EQ(command.options.files, c.files);
    }
}

// 4 and 101 lie just outside the range. "--speed=" has an empty value, quoted as '', while a final
// "--speed" has none and gets another message.
TEST(ListenOptionsTest, RefusedCommandLinesNameTheOptionAndTheReason) {
    const struct {
        std::vector<std::string_view> arguments;
        std::string error;
    } cases[] = {
        {{}, "no recording given"},
        {{"--speed", "20"}, "no recording given"},
        {{"--speed", "4", "a"}, "--speed: '4' is not a keyer speed setting from 5 to 100"},
        {{"--speed", "101", "a"}, "--speed: '101' is not a keyer speed setting from 5 to 100"},
        {{"--speed", "2,5", "a"}, "--speed: '2,5' is not a keyer speed setting from 5 to 100"},
        {{"--speed=", "a"}, "--speed: '' is not a keyer speed setting from 5 to 100"},
        {{"a", "--speed"}, "--speed: needs a value, a keyer speed setting from 5 to 100"},
        {{"--format", "html", "a"}, "--format: 'html' is not one of text, csv and json"},
        {{"--tone", "600", "a"}, "--tone: unknown option"},
    };
    for (const auto& c : cases) {
        const ListenCommand command = parse(c.arguments);
        EXPECT_EQ(command.action, Action::usage_error);
        EXPECT_EQ(command.error, c.error);
    }
}

TEST(ListenOptionsTest, HelpAndVersionEndTheReading) {
    // Arguments are read from the left and the first decisive one wins: 3 is refused before -h is
    // reached, but -h in front ends the reading before 3.
    EXPECT_EQ(parse({"--speed", "3", "-h"}).action, Action::usage_error);
    EXPECT_EQ(parse({"-h", "--speed", "3"}).action, Action::help);
    EXPECT_EQ(parse({"--vers"}).action, Action::version);
    EXPECT_NE(listenHelpText().find("Usage: copyspeed-listen [--speed S]"), std::string::npos);
    // 17 is the length of the name with its blank, so the version number itself is not compared.
    EXPECT_EQ(listenVersionText().substr(0, 17), "copyspeed-listen ");
}

}  // namespace
}  // namespace copyspeed
