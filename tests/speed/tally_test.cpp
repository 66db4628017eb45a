#include "speed/tally.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_terminal.hpp"

namespace copyspeed {
namespace {

using testing::rowString;
using testing::ScriptedTerminal;

CopyCells cellsOf(const std::string& copy) {
    CopyCells cells;
    cells.cells.fill(' ');
    std::copy(copy.begin(), copy.end(), cells.cells.begin());
    return cells;
}

TEST(TallyTest, CopiesGiveTheirBitsWordsAndCharacters) {
    const struct {
        std::string copy;
        CopyTally tally;
    } cases[] = {
        {"PARIS", {50, 1, 5}},
        {"paris", {50, 1, 5}},
        {"PARIS PARIS", {100, 2, 10}},
        {"", {4, 1, 0}},
        {" ", {8, 2, 0}},
        {"  ", {12, 3, 0}},
        {std::string(2000, ' '), {8004, 2001, 0}},
        {"SOS", {34, 1, 3}},
        {"5", {16, 1, 2}},
        {"0", {26, 1, 2}},
        {",.?/", {80, 1, 8}},
        {"R2D2", {60, 1, 6}},
        {std::string(1489, '0'), {32762, 1, 2978}},
        {std::string(1489, ','), {32762, 1, 2978}},
    };
    for (const auto& c : cases) {
        ScriptedTerminal terminal;
        TextConsole console(terminal);
        const CopyCells cells = cellsOf(c.copy);
        EXPECT_EQ(tallyCopy(console, cells, static_cast<std::int16_t>(c.copy.size())), c.tally)
            << c.copy.substr(0, 20);
    }
}

TEST(TallyTest, EveryLegalCharacterHasItsWeight) {
    const struct {
        const char* characters;
        CharacterWeight weight;
    } rows[] = {
        {"eE", {4, 1}},
        {"tiTI", {6, 1}},
        {"ansANS", {8, 1}},
        {"rhdumRHDUM", {10, 1}},
        {"lfwbgvkLFWBGVK", {12, 1}},
        {"ocpxzOCPXZ", {14, 1}},
        {"yqjYQJ", {16, 1}},
        {"5", {12, 2}},
        {"46", {14, 2}},
        {"37", {16, 2}},
        {"28", {18, 2}},
        {"19", {20, 2}},
        {"0", {22, 2}},
        {",", {22, 2}},
        {".", {20, 2}},
        {"?", {18, 2}},
        {"/", {16, 2}},
    };
    std::string covered;
    for (const auto& row : rows) {
        for (const char* c = row.characters; *c != '\0'; ++c) {
            EXPECT_EQ(characterWeight(*c), row.weight) << *c;
            covered += *c;
        }
    }
    EXPECT_EQ(covered.size(), 66U);
    EXPECT_EQ(characterWeight('*'), CharacterWeight{});
}

TEST(TallyTest, BitCountPastTheLimitEndsWithErrorSix) {
    const struct {
        std::string copy;
        std::string error;
    } cases[] = {
        {std::string(1490, '0'), "Error 6 at pgm-ctr: 3103"},
        {std::string(1489, '0') + "t", "Error 6 at pgm-ctr: 3105"},
        {std::string(1489, '0') + "t ", "Error 6 at pgm-ctr: 3101"},
    };
    for (const auto& c : cases) {
        ScriptedTerminal terminal;
        TextConsole console(terminal);
        locateAt(console, 10, 1);
        const CopyCells cells = cellsOf(c.copy);
        EXPECT_THROW(tallyCopy(console, cells, static_cast<std::int16_t>(c.copy.size())),
                     ProgramEnd);
        EXPECT_EQ(rowString(console.screen(), 11), c.error);
    }
}

}  // namespace
}  // namespace copyspeed
