/*
 * Runs the whole program against queued keystrokes and compares the screens it stops at. A round
 * goes from the title through bits per word, menu, speed, ratio, copy entry and verification to
 * the results, and back to the title. The ratio is asked once per run; an illegal copy returns to
 * the menu and keeps the bits per word, while an overlong one returns to the title. EXIT at the
 * menu, a break, an overflow error and the end of the input each end the run, with the last screen
 * still in view for finalScreen.
 */
#include "flow/driver.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "flow/version.hpp"
#include "tests/support/expected_screens.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace copyspeed {
namespace {

using test_support::screenRows;
using test_support::ScriptedTerminal;
using Rows = std::vector<std::string>;

void expectCursor(const Screen& screen, int row, int column) {
    EXPECT_EQ(screen.row, row);
    EXPECT_EQ(screen.column, column);
}

// Where the cursor waits on the expected screen of that name.
void expectCursor(const Screen& screen, std::string_view name) {
    const test_support::ScreenCursor cursor = test_support::expectedCursor(name);
    expectCursor(screen, cursor.row, cursor.column);
}

const Rows TITLE_SCREEN = test_support::expectedScreen(
    "title", {{"VERSION", std::string(VERSION)}, {"RELEASE_DATE", std::string(RELEASE_DATE)}});
const Rows BITS_PER_WORD_SCREEN = test_support::expectedScreen("bits_per_word");
const Rows MENU_SCREEN = test_support::expectedScreen("menu");
const Rows SPEED_SCREEN = test_support::expectedScreen("speed");
const Rows RATIO_SCREEN = test_support::expectedScreen("ratio");
const Rows COPY_ENTRY_SCREEN = test_support::expectedScreen("copy_entry");

// Takes the base screen by value, so the shared constants stay as they are. Row numbers start at
// one and have to lie on the screen, since rows[row - 1] is not bounds-checked.
Rows with(Rows rows, std::initializer_list<std::pair<int, std::string>> lines) {
    for (const auto& [row, text] : lines) {
        rows[row - 1] = text;
    }
    return rows;
}

const Rows PARIS_PARIS_RESULTS = test_support::expectedScreen("paris_paris_results");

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
    // Nine bursts give nine waits; the tenth frame is the title screen again, waiting when the
    // script has run out.
    ASSERT_EQ(frames.size(), 10U);
    EXPECT_EQ(screenRows(frames[0]), TITLE_SCREEN);
    expectCursor(frames[0], "title");
    EXPECT_EQ(screenRows(frames[1]), BITS_PER_WORD_SCREEN);
    expectCursor(frames[1], "bits_per_word");
    EXPECT_EQ(screenRows(frames[2]), MENU_SCREEN);
    expectCursor(frames[2], "menu");
    EXPECT_EQ(screenRows(frames[3]), SPEED_SCREEN);
    expectCursor(frames[3], "speed");
    EXPECT_EQ(screenRows(frames[4]), RATIO_SCREEN);
    expectCursor(frames[4], "ratio");
    EXPECT_EQ(screenRows(frames[5]), COPY_ENTRY_SCREEN);
    expectCursor(frames[5], "copy_entry");
    EXPECT_EQ(screenRows(frames[6]), with(COPY_ENTRY_SCREEN, {{7, "PARIS PARIS"}}));
    expectCursor(frames[6], 8, 1);
    EXPECT_EQ(screenRows(frames[7]), test_support::expectedScreen("verify_paris_paris"));
    expectCursor(frames[7], "verify_paris_paris");
    EXPECT_EQ(screenRows(frames[8]), PARIS_PARIS_RESULTS);
    expectCursor(frames[8], "paris_paris_results");
    EXPECT_EQ(screenRows(frames[9]), TITLE_SCREEN);
    EXPECT_TRUE(terminal.finished());
    EXPECT_EQ(screenRows(terminal.finalScreen()), TITLE_SCREEN);
}

TEST(DriverTest, ExitAtTheFirstMenuEndsBeforeAnySpeedIsAsked) {
    for (const char* answer : {"EXIT\r", "exit\r", " EXIT\r"}) {
        ScriptedTerminal terminal;
        // The speed after the exit word must stay unread, which the one burst left proves.
        terminal.type("a").type("\r").type(answer).type("20\r");
        runProgram(terminal);
        EXPECT_EQ(terminal.burstsLeft(), 1U) << answer;
        EXPECT_EQ(screenRows(terminal.finalScreen())[11], MENU_SCREEN[11]) << answer;
        EXPECT_EQ(screenRows(terminal.finalScreen())[12], MENU_SCREEN[12]) << answer;
    }
}

TEST(DriverTest, WrongMenuAnswersRedrawTheMenuWithTheNotice) {
    // A trailing blank counts and mixed case is refused, whereas the blank before " EXIT" in the
    // test above is skipped.
    for (const char* answer : {"EXIT \r", "Exit\r", "eXIT\r", "no\r"}) {
        ScriptedTerminal terminal;
        terminal.type("a").type("\r").type(answer).type("exit\r");
        runProgram(terminal);
        ASSERT_EQ(terminal.frames().size(), 4U) << answer;
        EXPECT_EQ(screenRows(terminal.frames()[3]),
                  with(MENU_SCREEN,
                       {{10, "You must enter either a carriage return or the word 'EXIT'."}}))
            << answer;
        expectCursor(terminal.frames()[3], "menu");
    }
}

TEST(DriverTest, BlankMenuAnswerCountsAsEmpty) {
    ScriptedTerminal terminal;
    // Leading blanks are skipped, so three of them leave an empty answer, which goes on to the
    // speed screen.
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
    expectCursor(terminal.finalScreen(), "title");
}

TEST(DriverTest, BreakWhileTypingEndsAndKeepsThePartlyTypedEntry) {
    ScriptedTerminal terminal;
    // The literal is split because a hex escape takes in every hex digit after it, so "\x0334"
    // would be read as one character. The 34 follows the break in the same burst and must not show
    // up in the entry.
    terminal.type("a").type("12").type(
        "\x03"
        "34\r");
    runProgram(terminal);
    EXPECT_EQ(screenRows(terminal.finalScreen()), with(BITS_PER_WORD_SCREEN, {{15, " 12"}}));
    expectCursor(terminal.finalScreen(), 15, 4);
}

TEST(DriverTest, FunctionKeysEndTheTitleWait) {
    ScriptedTerminal terminal;
    // The five bytes have to count as one key; a leftover one would end up in the bits per word
    // entry, which is compared empty.
    terminal.type("\x1b[11~");
    runProgram(terminal);
    ASSERT_EQ(terminal.frames().size(), 2U);
    EXPECT_EQ(screenRows(terminal.frames()[1]), BITS_PER_WORD_SCREEN);
}

// A measurement up to the copy entry, with the given bits per word and, on the first round, ratio.
ScriptedTerminal& untilCopy(ScriptedTerminal& terminal, const char* bits, const char* ratio) {
    terminal.type("t").type(bits).type("\r").type("20\r");
    // Null once a ratio has been given: the program does not ask again, so an extra answer would
    // be typed into the copy.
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
    // The same results as in the single measurement show that the ratio of the first round still
    // holds and that its copy is gone.
    EXPECT_EQ(screenRows(terminal.finalScreen()), PARIS_PARIS_RESULTS);
}

TEST(DriverTest, IllegalCopyGoesBackToTheMenuKeepingBitsPerWord) {
    ScriptedTerminal terminal;
    untilCopy(terminal, "60\r", "1\r").type("PAR*S\r*\rYES\r").type("\r");
    // The menu comes next: no title, no bits per word.
    terminal.type("\r").type("20\r").type("PARIS PARIS\r*\rYES\r");
    runProgram(terminal);
    const std::vector<Screen>& frames = terminal.frames();
    // Counted back from the last frame, the results: copy entry, speed, menu. A ratio screen
    // between them would shift the menu out of place.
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
    // 25 lines fill the 2000 characters exactly, so the 26th, which would make 2080, is the one
    // refused.
    for (int i = 0; i < 26; ++i) {
        terminal.type(std::string(80, 'e') + "\r");
    }
    terminal.type(" ");
    untilCopy(terminal, "\r", nullptr).type("PARIS PARIS\r*\rYES\r");
    runProgram(terminal);
    const std::vector<Screen>& frames = terminal.frames();
    EXPECT_EQ(screenRows(terminal.finalScreen()), PARIS_PARIS_RESULTS);
    // The comparison in the loop runs only where the message is found; the flag makes sure that it
    // was found.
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
    // 1490 characters are under the 2000 limit and a zero is legal, so the copy gets past entry
    // and check before the run stops.
    std::string copy(1490, '0');
    for (std::size_t at = 0; at < copy.size(); at += 80) {
        terminal.type(copy.substr(at, 80) + "\r");
    }
    terminal.type("*\r").type("YES\r").type("\r");
    runProgram(terminal);
    // The last carriage return stays unread: after the error line the program does not wait.
    EXPECT_EQ(terminal.burstsLeft(), 1U);
    const Rows rows = screenRows(terminal.finalScreen());
    EXPECT_EQ(rows, test_support::expectedScreen("tally_past_its_limit"));
    expectCursor(terminal.finalScreen(), "tally_past_its_limit");
}

TEST(DriverTest, BitsPerWordOverflowEndsWithTheErrorLine) {
    ScriptedTerminal terminal;
    // 32767.5 is just above 32767, the largest signed 16-bit integer.
    terminal.type("t").type("32767.5\r").type("\r");
    runProgram(terminal);
    EXPECT_EQ(screenRows(terminal.finalScreen()),
              with(BITS_PER_WORD_SCREEN, {{15, " 32767.5"}, {17, "Error 6 at pgm-ctr: 1201"}}));
}

TEST(DriverTest, EndOfInputEndsTheProgramWhereItWaits) {
    ScriptedTerminal terminal;
    // No carriage return follows the 4, so the input ends inside the entry, and the digit stays on
    // the screen.
    terminal.type("t").type("4");
    runProgram(terminal);
    EXPECT_TRUE(terminal.finished());
    EXPECT_EQ(screenRows(terminal.finalScreen()), with(BITS_PER_WORD_SCREEN, {{15, " 4"}}));
}

}  // namespace
}  // namespace copyspeed
