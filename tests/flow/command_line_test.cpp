/*
 * Checks which arguments select help or version instead of a normal run, and then the two texts
 * themselves, including that the help fits 80 columns.
 */
#include "flow/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace copyspeed {
namespace {

// The match is exact, case-sensitive and needs the option to be the sole argument, so a second
// argument turns even --help into a normal run.
TEST(CommandLineTest, OnlyHelpOrVersionAloneIsTaken) {
    const struct {
        std::vector<std::string_view> arguments;
        CommandLineAction action;
    } cases[] = {
        {{}, CommandLineAction::run},
        {{"--help"}, CommandLineAction::help},
        {{"--version"}, CommandLineAction::version},
        // Anything else is ignored, as the program has always ignored its command line.
        {{"-h"}, CommandLineAction::run},
        {{"--he"}, CommandLineAction::run},
        {{"--HELP"}, CommandLineAction::run},
        {{"--help", "x"}, CommandLineAction::run},
        {{"x", "--version"}, CommandLineAction::run},
        {{"--version=1"}, CommandLineAction::run},
        {{"copy.txt"}, CommandLineAction::run},
    };
    for (const auto& c : cases) {
        // The first case has no arguments, and front() on an empty vector is undefined.
        EXPECT_EQ(commandLineAction(c.arguments), c.action)
            << (c.arguments.empty() ? "" : c.arguments.front());
    }
}

TEST(CommandLineTest, TheHelpNamesWhatANewcomerNeedsInEightyColumns) {
    const std::string help = programHelpText();
    EXPECT_TRUE(help.starts_with("Usage: copyspeed [--help | --version]\n"));
    for (const std::string_view needed : {"Enter", "Backspace", "Esc", "Ctrl+C", "Stream mode",
                                          "man copyspeed", "copyspeed-score"}) {
        EXPECT_NE(help.find(needed), std::string::npos) << needed;
    }
    // The loop below relies on this: without a final line end, find would return npos, end + 1
    // would wrap to 0 and the scan would start over without end.
    ASSERT_TRUE(help.ends_with('\n'));
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        // The line end itself is not counted, so a line may fill all 80 columns.
        EXPECT_LE(end - start, 80U) << help.substr(start, end - start);
        start = end + 1;
    }
}

TEST(CommandLineTest, TheVersionWithItsCopyrightAndLicence) {
    // The text is spelled out in full, so a new version number or year has to be entered here too.
    EXPECT_EQ(programVersionText(),
              "copyspeed 1.0.0\n"
              "Copyright (c) 2026 the copyspeed developers\n"
              "Free software under the MIT licence: free to change and share, with no warranty.\n");
}

}  // namespace
}  // namespace copyspeed
