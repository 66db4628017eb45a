/*
 * Runs checkCopy against a scripted terminal and compares what is left on the screen. A legal copy
 * leaves one line and returns without waiting; an illegal one gets a report line per bad
 * character, then the copy itself and a prompt that waits for a carriage return. That key is
 * therefore typed before the call, and the screen is read from the frame recorded at the wait.
 */
#include "flow/check_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/expected_screens.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace copyspeed {
namespace {

using test_support::rowString;
using test_support::screenRows;
using test_support::ScriptedTerminal;

struct CopyCheckTest : ::testing::Test {
    ScriptedTerminal terminal;
    TextConsole console{terminal};

    CopyCheckOutcome check(const std::string& copy) { return checkCopy(console, copy); }
};

TEST_F(CopyCheckTest, LegalCopiesLeaveTheOneLineAndWaitForNothing) {
    for (const std::string copy : {"", "PARIS", "paris", "PARIS PARIS", "a,b.c?d/0 9"}) {
        ScriptedTerminal t;
        TextConsole c(t);
        EXPECT_EQ(checkCopy(c, copy), CopyCheckOutcome::legal) << copy;
        std::vector<std::string> expected(SCREEN_ROWS);
        // Index 8 is row 9: this vector counts from zero, while rowString and the cursor count
        // from one.
        expected[8] = "All input is legal.";
        EXPECT_EQ(screenRows(c.screen()), expected);
        EXPECT_EQ(c.screen().row, 10);
        EXPECT_EQ(c.screen().column, 1);
        EXPECT_TRUE(t.frames().empty());  // nothing waited for
    }
}

TEST_F(CopyCheckTest, AsteriskThirdIsReportedOnRowNine) {
    terminal.type("\r");
    EXPECT_EQ(check("PA*S"), CopyCheckOutcome::illegal);
    ASSERT_EQ(terminal.frames().size(), 1U);
    EXPECT_EQ(
        screenRows(terminal.frames()[0]),
        test_support::expectedScreen("illegal_character", {{"POSITION", " 3"}, {"COPY", "PA*S"}}));
    const test_support::ScreenCursor cursor = test_support::expectedCursor("illegal_character");
    EXPECT_EQ(terminal.frames()[0].row, cursor.row);
    EXPECT_EQ(terminal.frames()[0].column, cursor.column);
}

TEST_F(CopyCheckTest, EveryIllegalPositionIsReportedInOrder) {
    terminal.type("\r");
    // The tab and the byte 82 each take one position like any other character, so the bad ones are
    // 1, 4, 7, 9 and 10.
    EXPECT_EQ(check("-AB\tCD:E!\x82"), CopyCheckOutcome::illegal);
    const Screen& screen = terminal.frames()[0];
    EXPECT_EQ(rowString(screen, 9), "The  1 th character is illegal.");
    EXPECT_EQ(rowString(screen, 10), "The  4 th character is illegal.");
    EXPECT_EQ(rowString(screen, 11), "The  7 th character is illegal.");
    EXPECT_EQ(rowString(screen, 12), "The  9 th character is illegal.");
    EXPECT_EQ(rowString(screen, 13), "The  10 th character is illegal.");
    EXPECT_EQ(rowString(screen, 14), " TEXT IS:");
    EXPECT_EQ(rowString(screen, 15), " -AB\tCD:E!\x82");
}

TEST_F(CopyCheckTest, ManyReportLinesScrollWithoutAPause) {
    terminal.type("\r");
    EXPECT_EQ(check(std::string(2000, '*')), CopyCheckOutcome::illegal);
    ASSERT_EQ(terminal.frames().size(), 1U);
    const Screen& screen = terminal.frames()[0];
    // The blank and the copy fill 25 rows and one cell, so every report has scrolled away.
    EXPECT_EQ(rowString(screen, 24), "");
    EXPECT_EQ(rowString(screen, 23), "<CR> to continue.");
    EXPECT_EQ(rowString(screen, 22), "");
    EXPECT_EQ(rowString(screen, 21), "*");
    // The copy takes 26 rows ending on row 21, so its first five, with the leading blank, are gone
    // and row 1 is all asterisks.
    EXPECT_EQ(rowString(screen, 1), std::string(80, '*'));
    EXPECT_EQ(screen.row, 24);
    EXPECT_EQ(screen.column, 2);
}

TEST_F(CopyCheckTest, LongReportScrollsItsEarliestLinesAway) {
    terminal.type("\r");
    EXPECT_EQ(check(std::string(30, '*') + "abc"), CopyCheckOutcome::illegal);
    const Screen& screen = terminal.frames()[0];
    // Reports start on row 9, so the thirtieth would be on row 38. Nineteen scrolls bring it to
    // row 19 and push out the first eleven along with the eight rows above them.
    EXPECT_EQ(rowString(screen, 1), "The  12 th character is illegal.");
    EXPECT_EQ(rowString(screen, 19), "The  30 th character is illegal.");
    EXPECT_EQ(rowString(screen, 20), " TEXT IS:");
    EXPECT_EQ(rowString(screen, 21), " " + std::string(30, '*') + "abc");
    EXPECT_EQ(rowString(screen, 23), "<CR> to continue.");
}

}  // namespace
}  // namespace copyspeed
