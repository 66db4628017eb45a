#include "flow/driver.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/version.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace copyspeed {
namespace {

using test_support::screenRows;
using test_support::ScriptedTerminal;
using Rows = std::vector<std::string>;

// The 25 rows of a screen from a few (row, text) pairs; every other row is empty.
Rows screenOf(std::initializer_list<std::pair<int, std::string>> lines) {
    Rows rows(SCREEN_ROWS);
    for (const auto& [row, text] : lines) {
        rows[row - 1] = text;
    }
    return rows;
}

void expectCursor(const Screen& screen, int row, int column) {
    EXPECT_EQ(screen.row, row);
    EXPECT_EQ(screen.column, column);
}

const Rows TITLE_SCREEN = screenOf({
    {8, std::string(15, ' ') + "COPYSPEED  -  measures the speed of Morse code copy"},
    {9, std::string(34, ' ') + "Written by"},
    {10, std::string(30, ' ') + "the copyspeed developers"},
    {11, std::string(30, ' ') + "Free software"},
    {12, std::string(28, ' ') + "under the MIT licence"},
    {13, std::string(33, ' ') + "Report problems in its issue tracker"},
    {14,
     std::string(28, ' ') + "Version " + std::string(VERSION) + " of " + std::string(RELEASE_DATE)},
    {17, std::string(9, ' ') + "Push CTRL + BREAK  key combination for immed exit at any time."},
    {20, std::string(27, ' ') + "Touch any key to proceed:"},
});

const Rows BITS_PER_WORD_SCREEN = screenOf({
    {12, "Enter bits per word. (PARIS = 50) is standard.     <CR> = default = 50"},
    {14, "<CR> means: Touch CARRIAGE RETURN or ENTER key."},
});

const Rows MENU_SCREEN = screenOf({
    {12, "Do you wish to produce calculations or exit the program?"},
    {13, "Enter either <CR> for calculations or 'EXIT'"},
});

const Rows SPEED_SCREEN = screenOf({
    {12, "Enter computer cw program average speed setting - (Alt W speed.)"},
    {13, "This must be an integer from 5 thru 100."},
});

const Rows RATIO_SCREEN = screenOf({
    {12, "Enter  ACTUAL / REQUESTED   speed ratio.  Use a decimal point."},
    {13, "(No. of times PARIS in 60 seconds.) / Requested computer speed."},
    {14, "For example: Actual speed   58.0 wpm"},
    {15, "                            ----       then ratio = .96666667"},
    {16, "          Requested speed    60"},
    {18, "You only have to enter this once per program execution."},
});

const Rows COPY_ENTRY_SCREEN = screenOf({
    {2, "Enter the contestant's lines of copy, including multiple spaces."},
    {3, "Take as many separate lines as necessary."},
    {4, "Enter as many as 80 characters per line."},
    {5, "For multiple line input, change lines in the MIDDLE of a word."},
    {6, "Signify end of input with 1 asterisk on a separate line."},
});

Rows with(Rows rows, std::initializer_list<std::pair<int, std::string>> lines) {
    for (const auto& [row, text] : lines) {
        rows[row - 1] = text;
    }
    return rows;
}

const Rows PARIS_PARIS_RESULTS = screenOf({
    {9, "All input is legal."},
    {11, "Total bit count= 100  Total Word count= 2  Total character count= 10"},
    {13, "Time required to copy stated text = 9.999999E-2   minutes."},
    {15, "Apparent speed (5 char/word Punct numbers double) WPM =  20.000"},
    {17, "Actual Speed   (50 bits/word)                     WPM =  20.000"},
    {19, "Alt W Speed of Keyboard progam                    WPM =  20"},
    {21, "Touch <CR> to proceed."},
});

TEST(DriverTest, TheRoadOfOneMeasurement) {
    ScriptedTerminal terminal;
    terminal.type("x")
        .type("\r")
        .type("\r")
        .type("20\r")
        .type("1\r")
        .type("PARIS PARIS\r")
        .type("*\r")
        .type("YES\r")
        .type("\r");
    runProgram(terminal);

    const std::vector<Screen>& frames = terminal.frames();
    ASSERT_EQ(frames.size(), 10U);
    EXPECT_EQ(screenRows(frames[0]), TITLE_SCREEN);
    expectCursor(frames[0], 21, 1);
    EXPECT_EQ(screenRows(frames[1]), BITS_PER_WORD_SCREEN);
    expectCursor(frames[1], 15, 2);
    EXPECT_EQ(screenRows(frames[2]), MENU_SCREEN);
    expectCursor(frames[2], 14, 2);
    EXPECT_EQ(screenRows(frames[3]), SPEED_SCREEN);
    expectCursor(frames[3], 14, 2);
    EXPECT_EQ(screenRows(frames[4]), RATIO_SCREEN);
    expectCursor(frames[4], 19, 2);
    EXPECT_EQ(screenRows(frames[5]), COPY_ENTRY_SCREEN);
    expectCursor(frames[5], 7, 1);
    EXPECT_EQ(screenRows(frames[6]), with(COPY_ENTRY_SCREEN, {{7, "PARIS PARIS"}}));
    expectCursor(frames[6], 8, 1);
    EXPECT_EQ(screenRows(frames[7]), screenOf({
                                         {2, "Please verify that the copy which appears"},
                                         {3, "below is correct in every detail."},
                                         {4, "Enter 'YES' to proceed. Else, start all over."},
                                         {7, "PARIS PARIS"},
                                         {9, "Input copy OK?"},
                                     }));
    expectCursor(frames[7], 9, 16);
    EXPECT_EQ(screenRows(frames[8]), PARIS_PARIS_RESULTS);
    expectCursor(frames[8], 21, 24);
    EXPECT_EQ(screenRows(frames[9]), TITLE_SCREEN);
    EXPECT_TRUE(terminal.finished());
    EXPECT_EQ(screenRows(terminal.finalScreen()), TITLE_SCREEN);
}

TEST(DriverTest, ExitAtTheFirstMenuEndsBeforeAnySpeedIsAsked) {
    for (const char* answer : {"EXIT\r", "exit\r", " EXIT\r"}) {
        ScriptedTerminal terminal;
        terminal.type("a").type("\r").type(answer).type("20\r");
        runProgram(terminal);
        EXPECT_EQ(terminal.burstsLeft(), 1U) << answer;
        EXPECT_EQ(screenRows(terminal.finalScreen())[11], MENU_SCREEN[11]) << answer;
        EXPECT_EQ(screenRows(terminal.finalScreen())[12], MENU_SCREEN[12]) << answer;
    }
}

TEST(DriverTest, WrongMenuAnswersRedrawTheMenuWithTheNotice) {
    for (const char* answer : {"EXIT \r", "Exit\r", "eXIT\r", "no\r"}) {
        ScriptedTerminal terminal;
        terminal.type("a").type("\r").type(answer).type("exit\r");
        runProgram(terminal);
        ASSERT_EQ(terminal.frames().size(), 4U) << answer;
        EXPECT_EQ(screenRows(terminal.frames()[3]),
                  with(MENU_SCREEN,
                       {{10, "You must enter either a carriage return or the word 'EXIT'."}}))
            << answer;
        expectCursor(terminal.frames()[3], 14, 2);
    }
}

TEST(DriverTest, BlankMenuAnswerCountsAsEmpty) {
    ScriptedTerminal terminal;
    terminal.type("a").type("\r").type("   \r");
    runProgram(terminal);
    EXPECT_EQ(screenRows(terminal.frames().back()), SPEED_SCREEN);
}

TEST(DriverTest, BreakAtTheTitleScreenEndsAtOnceAndKeepsTheTitle) {
    ScriptedTerminal terminal;
    terminal.type("\x03").type("x");
    runProgram(terminal);
    EXPECT_EQ(terminal.burstsLeft(), 1U);
    EXPECT_EQ(screenRows(terminal.finalScreen()), TITLE_SCREEN);
    expectCursor(terminal.finalScreen(), 21, 1);
}

TEST(DriverTest, BreakWhileTypingEndsAndKeepsThePartlyTypedEntry) {
    ScriptedTerminal terminal;
    terminal.type("a").type("12").type(
        "\x03"
        "34\r");
    runProgram(terminal);
    EXPECT_EQ(screenRows(terminal.finalScreen()), with(BITS_PER_WORD_SCREEN, {{15, " 12"}}));
    expectCursor(terminal.finalScreen(), 15, 4);
}

TEST(DriverTest, FunctionKeysEndTheTitleWait) {
    ScriptedTerminal terminal;
    terminal.type("\x1b[11~");
    runProgram(terminal);
    ASSERT_EQ(terminal.frames().size(), 2U);
    EXPECT_EQ(screenRows(terminal.frames()[1]), BITS_PER_WORD_SCREEN);
}

// A measurement up to the copy entry, with the given bits per word and, on the first round, ratio.
ScriptedTerminal& untilCopy(ScriptedTerminal& terminal, const char* bits, const char* ratio) {
    terminal.type("t").type(bits).type("\r").type("20\r");
    if (ratio != nullptr) {
        terminal.type(ratio);
    }
    return terminal;
}

TEST(DriverTest, SecondMeasurementAsksNoRatio) {
    ScriptedTerminal terminal;
    untilCopy(terminal, "\r", "1\r").type("PARIS\r*\rYES\r").type("\r");
    untilCopy(terminal, "\r", nullptr).type("PARIS PARIS\r*\ryes\r");
    runProgram(terminal);
    EXPECT_EQ(screenRows(terminal.finalScreen()), PARIS_PARIS_RESULTS);
}

TEST(DriverTest, IllegalCopyGoesBackToTheMenuKeepingBitsPerWord) {
    ScriptedTerminal terminal;
    untilCopy(terminal, "60\r", "1\r").type("PAR*S\r*\rYES\r").type("\r");
    // The menu comes next: no title, no bits per word.
    terminal.type("\r").type("20\r").type("PARIS PARIS\r*\rYES\r");
    runProgram(terminal);
    const std::vector<Screen>& frames = terminal.frames();
    const Rows& menu = screenRows(frames[frames.size() - 4]);
    EXPECT_EQ(menu, MENU_SCREEN);
    EXPECT_EQ(screenRows(frames[frames.size() - 3]), SPEED_SCREEN);
    EXPECT_EQ(screenRows(frames[frames.size() - 2]), COPY_ENTRY_SCREEN);
    EXPECT_EQ(screenRows(terminal.finalScreen())[16],
              "Actual Speed   (60 bits/word)                     WPM =  20.000");
}

TEST(DriverTest, OverflowGoesBackToTheTitleScreenAndKeepsTheRatio) {
    ScriptedTerminal terminal;
    untilCopy(terminal, "\r", "1\r");
    for (int i = 0; i < 26; ++i) {
        terminal.type(std::string(80, 'e') + "\r");
    }
    terminal.type(" ");
    untilCopy(terminal, "\r", nullptr).type("PARIS PARIS\r*\rYES\r");
    runProgram(terminal);
    const std::vector<Screen>& frames = terminal.frames();
    EXPECT_EQ(screenRows(terminal.finalScreen()), PARIS_PARIS_RESULTS);
    bool saw_overflow_then_title = false;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        if (screenRows(frames[i])[7] == "Copy has exceeded 2000 chars. Abend.") {
            EXPECT_EQ(screenRows(frames[i + 1]), TITLE_SCREEN);
            saw_overflow_then_title = true;
        }
    }
    EXPECT_TRUE(saw_overflow_then_title);
}

TEST(DriverTest, TallyOverflowEndsWithTheErrorLineUnderTheCheck) {
    ScriptedTerminal terminal;
    untilCopy(terminal, "\r", "1\r");
    std::string copy(1490, '0');
    for (std::size_t at = 0; at < copy.size(); at += 80) {
        terminal.type(copy.substr(at, 80) + "\r");
    }
    terminal.type("*\r").type("YES\r").type("\r");
    runProgram(terminal);
    EXPECT_EQ(terminal.burstsLeft(), 1U);
    const Rows rows = screenRows(terminal.finalScreen());
    EXPECT_EQ(rows, screenOf({{9, "All input is legal."}, {11, "Error 6 at pgm-ctr: 3103"}}));
    expectCursor(terminal.finalScreen(), 11, 25);
}

TEST(DriverTest, BitsPerWordOverflowEndsWithTheErrorLine) {
    ScriptedTerminal terminal;
    terminal.type("t").type("32767.5\r").type("\r");
    runProgram(terminal);
    EXPECT_EQ(screenRows(terminal.finalScreen()),
              with(BITS_PER_WORD_SCREEN, {{15, " 32767.5"}, {17, "Error 6 at pgm-ctr: 1201"}}));
}

TEST(DriverTest, EndOfInputEndsTheProgramWhereItWaits) {
    ScriptedTerminal terminal;
    terminal.type("t").type("4");
    runProgram(terminal);
    EXPECT_TRUE(terminal.finished());
    EXPECT_EQ(screenRows(terminal.finalScreen()), with(BITS_PER_WORD_SCREEN, {{15, " 4"}}));
}

}  // namespace
}  // namespace copyspeed
