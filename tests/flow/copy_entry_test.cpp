/*
 * Drives enterCopy through a scripted terminal: typed lines are joined into one copy until a line
 * that is just an asterisk, then a verify screen asks for YES. A refused answer starts over with
 * an empty copy, and a line that would pass 2000 characters abandons the entry after one key. Keys
 * are queued as bursts before the call, and a frame is recorded at each wait for a burst, so one
 * burst holding several lines gives a single frame.
 */
#include "flow/copy_entry.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_terminal.hpp"

namespace copyspeed {
namespace {

using test_support::rowString;
using test_support::ScriptedTerminal;

struct CopyEntryTest : ::testing::Test {
    ScriptedTerminal terminal;
    TextConsole console{terminal};
    // Filled beforehand so that the tests show enterCopy discards what the caller's text held.
    CopyText copy_text = "left over";

    // Types `length` characters of copy as lines of at most 80.
    void typeCopy(std::size_t length, char character = 'e') {
        // The last line is the remainder: 1990 characters go in as 24 lines of 80 and one of 70.
        for (std::size_t done = 0; done < length; done += 80) {
            terminal.type(std::string(std::min<std::size_t>(80, length - done), character) + "\r");
        }
    }
    CopyEntryOutcome enter() { return enterCopy(console, copy_text); }
};

TEST_F(CopyEntryTest, LinesAreJoinedWithNothingBetween) {
    terminal.type("PA\r").type("RIS\r").type("*\r").type("YES\r");
    EXPECT_EQ(enter(), CopyEntryOutcome::confirmed);
    EXPECT_EQ(copy_text, "PARIS");
}

TEST_F(CopyEntryTest, MarkerFirstGivesAnEmptyCopy) {
    terminal.type("*\r").type("yes\r");
    EXPECT_EQ(enter(), CopyEntryOutcome::confirmed);
    EXPECT_EQ(copy_text, "");
    const Screen& verify = terminal.frames().back();
    EXPECT_EQ(rowString(verify, 4), "Enter 'YES' to proceed. Else, start all over.");
    EXPECT_EQ(rowString(verify, 7), "");
    EXPECT_EQ(rowString(verify, 8), "");
    EXPECT_EQ(rowString(verify, 9), "Input copy OK?");
    EXPECT_EQ(verify.column, 16);
}

TEST_F(CopyEntryTest, OnlyALoneAsteriskEndsTheCopy) {
    // Only the fourth line is the marker. The first three, " *", "* " and "**", join into " ** **"
    // with their blanks kept.
    terminal.type(" *\r* \r**\r*\rYES\r");
    EXPECT_EQ(enter(), CopyEntryOutcome::confirmed);
    EXPECT_EQ(copy_text, " ** **");
}

TEST_F(CopyEntryTest, CopyOfExactlyTheLimitPassesAndTheMarkerIsTestedFirst) {
    typeCopy(1990);
    // The copy is full at 2000 here, so the asterisk would count as character 2001 if the length
    // were tested before the marker.
    terminal.type(std::string(10, 'x') + "\r").type("*\r").type("YES\r");
    EXPECT_EQ(enter(), CopyEntryOutcome::confirmed);
    EXPECT_EQ(copy_text.size(), 2000U);
    EXPECT_EQ(copy_text.substr(1990), std::string(10, 'x'));
}

TEST_F(CopyEntryTest, OneCharacterPastTheLimitAbandonsTheCopy) {
    for (const std::size_t before : {std::size_t{2000}, std::size_t{1995}}) {
        ScriptedTerminal t;
        TextConsole c(t);
        CopyText text;
        for (std::size_t done = 0; done < before; done += 80) {
            t.type(std::string(std::min<std::size_t>(80, before - done), 'e') + "\r");
        }
        // One x after 2000 characters, six after 1995. Five of the six would fit, yet the line is
        // refused whole, so no x may be found.
        t.type(std::string(2001 - before, 'x') + "\r").type("z").type("next");
        EXPECT_EQ(enterCopy(c, text), CopyEntryOutcome::abandoned) << before;
        EXPECT_EQ(text.find('x'), std::string::npos) << before;
        EXPECT_EQ(t.burstsLeft(), 1U) << before;  // the one key went on at once
        const Screen& overflow = t.frames().back();
        EXPECT_EQ(rowString(overflow, 8), "Copy has exceeded 2000 chars. Abend.");
        EXPECT_EQ(rowString(overflow, 9), "Start all over. Touch any key.");
        EXPECT_EQ(overflow.row, 9);
        EXPECT_EQ(overflow.column, 31);
    }
}

TEST_F(CopyEntryTest, AnswersOtherThanYesStartAgainWithAnEmptyCopy) {
    // Mixed case is refused and so is a trailing blank, although a leading blank is skipped.
    for (const char* answer : {"Yes\r", "y\r", "\r", "YES \r", "no\r"}) {
        ScriptedTerminal t;
        TextConsole c(t);
        CopyText text;
        t.type("PARIS\r*\r").type(answer).type("*\r").type("YES\r");
        EXPECT_EQ(enterCopy(c, text), CopyEntryOutcome::confirmed) << answer;
        EXPECT_EQ(text, "") << answer;
        // Frame 0 is the entry, frame 1 the verify screen, and frame 2 the entry drawn afresh
        // after the refused answer.
        EXPECT_EQ(rowString(t.frames()[2], 2),
                  "Enter the contestant's lines of copy, including multiple spaces.")
            << answer;
    }
}

TEST_F(CopyEntryTest, AnswerIsTheTextItemOfTheLine) {
    // The leading blank is dropped, the item ends at the comma, and the quotation marks are
    // stripped, so all three read as yes.
    for (const char* answer : {" YES\r", "yes,x\r", "\"YES\"\r"}) {
        ScriptedTerminal t;
        TextConsole c(t);
        CopyText text;
        t.type("SOS\r*\r").type(answer);
        EXPECT_EQ(enterCopy(c, text), CopyEntryOutcome::confirmed) << answer;
        EXPECT_EQ(text, "SOS") << answer;
    }
}

TEST_F(CopyEntryTest, LinesScrollAtTheBottomAndTheVerifyScreenWrapsTheCopy) {
    for (int i = 0; i < 20; ++i) {
        terminal.type(std::string(80, static_cast<char>('a' + i)) + "\r");
    }
    terminal.type("*\r").type("YES\r");
    EXPECT_EQ(enter(), CopyEntryOutcome::confirmed);
    const auto& frames = terminal.frames();
    // Twenty lines from row 7, each followed by an empty row where its wrap landed, scrolled.
    const Screen& entry = frames[frames.size() - 2];
    // Two rows a line from row 7 put the twentieth on row 45 and the cursor on 47; 23 scrolls
    // bring them to rows 22 and 24.
    EXPECT_EQ(entry.row, 24);
    EXPECT_EQ(rowString(entry, 23), "");
    EXPECT_EQ(rowString(entry, 22), std::string(80, 't'));
    const Screen& verify = frames.back();
    // The copy ends in column 80, so each of the two line ends leaves an empty row.
    EXPECT_EQ(rowString(verify, 24), "Input copy OK?");
    EXPECT_EQ(rowString(verify, 23), "");
    EXPECT_EQ(rowString(verify, 22), "");
    EXPECT_EQ(rowString(verify, 21), std::string(80, 't'));
    EXPECT_EQ(rowString(verify, 20), std::string(80, 's'));
}

}  // namespace
}  // namespace copyspeed
