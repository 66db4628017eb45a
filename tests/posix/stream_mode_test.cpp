#include "posix/stream_mode.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "flow/driver.hpp"
#include "tests/support/expected_screens.hpp"

namespace copyspeed {
namespace {

// The whole program in stream mode on `keys`: the 25 dumped lines.
std::vector<std::string> dumpOf(const std::string& keys) {
    std::array<int, 2> input{-1, -1};
    EXPECT_EQ(pipe(input.data()), 0);
    // The keys fit the pipe, so they are all there before the program reads.
    EXPECT_EQ(write(input[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    close(input[1]);
    std::FILE* output = std::tmpfile();
    {
        const auto terminal = openStreamMode(input[0], fileno(output));
        runProgram(*terminal);
    }
    close(input[0]);
    std::rewind(output);
    std::vector<std::string> lines;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), line.size(), output) != nullptr) {
        std::string text = line.data();
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        lines.push_back(text);
    }
    std::fclose(output);
    return lines;
}

// Row 15 of the BitsPerWordScreen holds the entry: its prompt blank and what was typed.
TEST(StreamModeTest, KeysThatACtrlCCompletesAreTakenBeforeTheBreak) {
    const struct {
        const char* name;
        std::string keys;
        std::string row_15;
    } cases[] = {
        {"plain", "x12\x03", " 12"},
        {"lone_esc_erases_the_entry", "x12\x1b\x03", ""},
        {"csi_is_dropped", "x12\x1b[1;\x03", " 12"},
        {"ss3_is_dropped", "x12\x1bO\x03", " 12"},
        {"utf8_one_of_three", "x12\xe2\x03", " 12\xe2\x96\xa0"},
        {"utf8_three_of_four", "x12\xf0\x9f\x98\x03", " 12\xe2\x96\xa0\xe2\x96\xa0\xe2\x96\xa0"},
        {"keys_after_the_break_never_come",
         "x12\x03"
         "34\r",
         " 12"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> dump = dumpOf(c.keys);
        ASSERT_EQ(dump.size(), 25U) << c.name;
        EXPECT_EQ(dump[11].substr(0, 20), "Enter bits per word.") << c.name;
        EXPECT_EQ(dump[14], c.row_15) << c.name;
    }
}

TEST(StreamModeTest, AnEscThatACtrlCCompletesLeavesTheTitleScreen) {
    const std::vector<std::string> dump = dumpOf("\x1b\x03");
    ASSERT_EQ(dump.size(), 25U);
    EXPECT_EQ(dump[11], test_support::expectedScreen("bits_per_word")[11]);
}

// The input is read in blocks of 4,096 bytes: a character cut by the end of a block is still
// one key. The entry keeps 255 of the "a", the Esc takes them back, then come "é" and "12".
TEST(StreamModeTest, KeysComeWholeAcrossTheBlocksOfTheInput) {
    std::string keys = "x" + std::string(4093, 'a') + "\x1b";
    ASSERT_EQ(keys.size(), 4095U);
    keys +=
        "\xc3\xa9"  // bytes 4,095 and 4,096
        "12";
    const std::vector<std::string> dump = dumpOf(keys);
    ASSERT_EQ(dump.size(), 25U);
    EXPECT_EQ(dump[14],
              " \xc3\xa9"
              "12");
}

}  // namespace
}  // namespace copyspeed
