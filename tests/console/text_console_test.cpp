/*
 * Checks typed entry, single keys and printing on the console, with a scripted terminal in place
 * of a real one. A test queues its keys with type before the call that reads them, and each call
 * of type makes one burst. The terminal keeps the screen as it stood before each burst was taken,
 * so frames()[n] shows the effect of the first n bursts, counted over the whole test. A break, the
 * end of input or an argument out of range ends the program through a ProgramEnd exception.
 */
#include "console/text_console.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backend/key_decoder.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace copyspeed {
namespace {

using test_support::rowString;
using test_support::ScriptedTerminal;

struct TextConsoleTest : ::testing::Test {
    ScriptedTerminal terminal;
    // Declared after the terminal it is built from, so it is also destroyed first.
    TextConsole console{terminal};

    void SetUp() override {
        console.setColours(7, 0, 0);
        console.clearScreen();
    }
    // The prompt is one blank, so the typing starts in the second column after a locate to column
    // 1.
    std::string textEntry() { return console.promptedInput(" ", ItemKind::text).text; }
    void expectCursor(int row, int column) const {
        EXPECT_EQ(console.screen().row, row);
        EXPECT_EQ(console.screen().column, column);
    }
};

TEST_F(TextConsoleTest, PlainEntryShowsABlankThenTheTyping) {
    locateAt(console, 15, 1);
    terminal.type("abc\r");
    EXPECT_EQ(textEntry(), "abc");
    // Three letters and the CR came as one burst, so there is one frame, taken before any of them
    // was echoed.
    ASSERT_EQ(terminal.frames().size(), 1U);
    EXPECT_EQ(terminal.frames()[0].row, 15);
    EXPECT_EQ(terminal.frames()[0].column, 2);
    EXPECT_EQ(rowString(console.screen(), 15), " abc");
    expectCursor(16, 1);
}

TEST_F(TextConsoleTest, PromptIsWrittenAsGivenWithoutTheFitTestOrAQuestionMark) {
    locateAt(console, 1, 70);
    terminal.type("12\r");
    // Columns 70 to 80 hold exactly the eleven characters of "Input copy " and the rest goes on in
    // row 2. An item with the fit test would have moved to row 2 as a whole.
    const EntryItem item = console.promptedInput("Input copy OK? ", ItemKind::number);
    EXPECT_EQ(toDouble(item.number), 12.0);
    EXPECT_EQ(rowString(console.screen(), 1), std::string(69, ' ') + "Input copy");
    EXPECT_EQ(rowString(console.screen(), 2), "OK? 12");
    expectCursor(3, 1);
}

TEST_F(TextConsoleTest, EntryTakesAtMost255Characters) {
    // The b and c are refused because 255 characters are already in, so the backspace removes an a
    // and leaves 254. The full entry takes three rows of 80 and 15 cells of row 4.
    terminal.type(std::string(255, 'a') + "bc").type("\b").type("\r");
    const std::string line = console.lineInput();
    EXPECT_EQ(line, std::string(254, 'a'));
    EXPECT_EQ(rowString(console.screen(), 4), std::string(14, 'a'));
    const Screen& full = terminal.frames()[1];
    EXPECT_EQ(rowString(full, 4), std::string(15, 'a'));
    EXPECT_EQ(full.row, 4);
    EXPECT_EQ(full.column, 16);
}

TEST_F(TextConsoleTest, BackspaceAndLeftArrowCrossARowBoundary) {
    locateAt(console, 3, 71);
    // DEL, the left arrow and backspace each remove one character: B, then A, then the 9 at the
    // end of row 3. Each key is its own burst so that the frames show every step.
    terminal.type("0123456789AB").type("\x7f").type("\x1b[D").type("\b").type("\r");
    EXPECT_EQ(console.lineInput(), "012345678");
    const Screen& typed = terminal.frames()[1];
    EXPECT_EQ(rowString(typed, 4), "AB");
    const Screen& after_left = terminal.frames()[3];
    EXPECT_EQ(after_left.row, 4);
    EXPECT_EQ(after_left.column, 1);
    const Screen& across = terminal.frames()[4];
    EXPECT_EQ(across.row, 3);
    EXPECT_EQ(across.column, 80);
    EXPECT_EQ(rowString(across, 3), std::string(70, ' ') + "012345678");
    EXPECT_EQ(rowString(across, 4), "");
}

TEST_F(TextConsoleTest, BackspaceAndEscOnAnEmptyEntryDoNothing) {
    locateAt(console, 5, 5);
    console.printText("xy");
    // The entry starts after xy, which was printed and not typed, so neither key may erase it.
    terminal.type("\b\x1b\r");
    EXPECT_EQ(console.lineInput(), "");
    EXPECT_EQ(rowString(console.screen(), 5), "    xy");
}

TEST_F(TextConsoleTest, EscTakesTheWholeEntryBack) {
    locateAt(console, 6, 1);
    // Esc takes back the typing but not the blank of the prompt, so the cursor returns to column
    // 2.
    terminal.type("abc").type("\x1b").type("d\r");
    EXPECT_EQ(textEntry(), "d");
    const Screen& after_esc = terminal.frames()[2];
    EXPECT_EQ(rowString(after_esc, 6), "");
    EXPECT_EQ(after_esc.row, 6);
    EXPECT_EQ(after_esc.column, 2);
    EXPECT_EQ(rowString(console.screen(), 6), " d");
}

TEST_F(TextConsoleTest, EscAfterScrollingStopsAtTheTopLeft) {
    locateAt(console, 1, 1);
    terminal.type(std::string(255, 'z')).type("\x1b").type("\r");
    console.lineInput();
    const Screen& after_esc = terminal.frames()[2];
    EXPECT_EQ(after_esc.row, 1);
    EXPECT_EQ(after_esc.column, 1);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(rowString(after_esc, r), "") << r;
    }

    locateAt(console, 24, 1);
    // Eighty characters fill row 24 and the other 20 scroll the screen once, so the start of the
    // entry is now on row 23 and Esc has to go back there.
    terminal.type(std::string(100, 'q')).type("\x1b").type("\r");
    console.lineInput();
    // The first entry took three frames, so this is the one after Esc in the second.
    const Screen& scrolled = terminal.frames()[5];
    EXPECT_EQ(scrolled.row, 23);  // where the entry began before its echo scrolled
    EXPECT_EQ(scrolled.column, 1);
    EXPECT_EQ(rowString(scrolled, 23), "");
    EXPECT_EQ(rowString(scrolled, 24), "");
}

TEST_F(TextConsoleTest, BackspaceAfterFillingTheBottomRow) {
    locateAt(console, 24, 1);
    // The 80th character fills the last cell and holds back a scroll, which the backspace cancels,
    // so the row stays on 24.
    terminal.type(std::string(80, 'w')).type("\b").type("\r");
    EXPECT_EQ(console.lineInput(), std::string(79, 'w'));
    const Screen& after = terminal.frames()[2];
    EXPECT_EQ(rowString(after, 24), std::string(79, 'w'));
    EXPECT_EQ(after.row, 24);
    EXPECT_EQ(after.column, 80);
}

// Keys that come in one burst are edited as the same keys one burst each: the line, the screen
// and the cursor come out alike, also where the burst passes the limit or the bottom row.
TEST(TextConsoleBurstTest, OneBurstEditsAsKeysOneAtATime) {
    const struct {
        const char* name;
        int row;
        // For the limit case, 250 letters and bcdef make 255, so g and h are refused; two
        // backspaces remove f and e, and x and y fill the line again.
        std::string keys;
    } cases[] = {
        {"editing_inside_a_run", 5, "abc\bde\x1b[Dfg\x1bhij\r"},
        {"over_the_limit", 3, std::string(250, 'a') + "bcdefgh\b\bxy\r"},
        {"across_the_bottom_row", 24, std::string(170, 'q') + "\x7f\x7frs\r"},
        {"function_key_in_a_run", 10, "ab\x1bOPcd\x1b[Aef\r"},
    };
    for (const auto& c : cases) {
        ScriptedTerminal burst_terminal;
        TextConsole burst{burst_terminal};
        ScriptedTerminal keys_terminal;
        TextConsole keys{keys_terminal};
        burst_terminal.type(c.keys);
        // Splits the same bytes into keys, so that a sequence such as the left arrow is pressed as
        // one key and not as three characters.
        KeyDecoder decoder;
        std::vector<InputEvent> events;
        for (const char byte : c.keys) {
            decoder.feed(static_cast<std::uint8_t>(byte), 0, events);
        }
        for (const InputEvent& event : events) {
            keys_terminal.press(event.key);
        }
        locateAt(burst, c.row, 1);
        locateAt(keys, c.row, 1);
        EXPECT_EQ(burst.lineInput(), keys.lineInput()) << c.name;
        EXPECT_EQ(burst.screen().cells, keys.screen().cells) << c.name;
        EXPECT_EQ(burst.screen().row, keys.screen().row) << c.name;
        EXPECT_EQ(burst.screen().column, keys.screen().column) << c.name;
        // Confirms that the two consoles really were fed differently: one burst here, one burst
        // for each key there.
        EXPECT_EQ(burst_terminal.frames().size(), 1U) << c.name;
        EXPECT_EQ(keys_terminal.frames().size(), events.size()) << c.name;
    }
}

TEST_F(TextConsoleTest, FunctionKeysAreStoredAsCodeZero) {
    // A function key goes into the line as a single NUL, and so counts as one character and one
    // cell.
    terminal.type("a\x1bOPb\r");
    const std::string line = console.lineInput();
    EXPECT_EQ(line, std::string("a\0b", 3));
    EXPECT_EQ(console.screen().at(1, 2).code, 0);
    terminal.type("\x1bOP").type("q");
    // readKey does not wait: it is empty until waitForKey has taken in a burst. There the function
    // key comes as two characters, NUL and 3B.
    EXPECT_EQ(console.readKey(), "");
    EXPECT_TRUE(console.waitForKey());
    EXPECT_EQ(console.readKey(), std::string("\0\x3b", 2));
    EXPECT_EQ(console.readKey(), "");
    EXPECT_TRUE(console.waitForKey());
    EXPECT_EQ(console.readKey(), "q");
}

TEST_F(TextConsoleTest, CursorHiddenBeforeAnEntryIsHiddenAgainAfterIt) {
    console.locate(10, 1, 0, 4, 5);
    terminal.type("x\r");
    console.lineInput();
    // The cursor is shown while the entry waits, although locate had hidden it.
    EXPECT_TRUE(terminal.frames()[0].cursor_visible);
    EXPECT_FALSE(console.screen().cursor_visible);
}

TEST_F(TextConsoleTest, BreakWhileTypingEndsAndDropsTheKeysAhead) {
    locateAt(console, 8, 1);
    // The c stands before the break in the same burst and is still not echoed. The literal is
    // split because the e and c of echo would be read as digits of the hex escape.
    terminal.type("ab").type(
        "c\x03"
        "echo LEAKED\r");
    EXPECT_THROW(console.lineInput(), ProgramEnd);
    EXPECT_EQ(rowString(console.screen(), 8), "ab");
}

TEST_F(TextConsoleTest, BreakIsActedOnBeforeTheNextTextItem) {
    console.printText("first");
    // The break is noted now and acted on by the next print, before it writes anything.
    terminal.breakDuringOutput();
    EXPECT_THROW(console.printText("never"), ProgramEnd);
    EXPECT_EQ(rowString(console.screen(), 1), "first");
}

TEST_F(TextConsoleTest, EndOfInputEndsTheProgramWhenAKeyIsWanted) {
    // No CR follows, so after these two letters the entry asks for a key that never comes.
    terminal.type("ab");
    EXPECT_THROW(console.lineInput(), ProgramEnd);
    EXPECT_EQ(rowString(console.screen(), 1), "ab");
}

TEST_F(TextConsoleTest, OutOfRangeArgumentsAreErrorFive) {
    locateAt(console, 3, 1);
    // The message appears on the row below the cursor, and each later one on the row after that.
    // The number at its end differs with the call that failed.
    EXPECT_THROW(console.locate(26, 1, 1, 4, 5), ProgramEnd);
    EXPECT_EQ(rowString(console.screen(), 4), "Error 5 at pgm-ctr: 9001");
    EXPECT_THROW(console.setColours(32, std::nullopt, std::nullopt), ProgramEnd);
    EXPECT_EQ(rowString(console.screen(), 5), "Error 5 at pgm-ctr: 9002");
    EXPECT_THROW(console.printUsing("no field", {1.0}), ProgramEnd);
    EXPECT_EQ(rowString(console.screen(), 6), "Error 5 at pgm-ctr: 9004");
}

TEST_F(TextConsoleTest, WaitForAnyKeyTakesOneKeyOfABurst) {
    // The function key counts as one key although readKey would give two characters for it, so the
    // a is next in line.
    terminal.type("\x1bOPab");
    waitForAnyKey(console);
    EXPECT_EQ(console.readKey(), "a");
    terminal.breakDuringOutput();
    EXPECT_THROW(waitForAnyKey(console), ProgramEnd);
}

TEST_F(TextConsoleTest, NumbersAreItemsWithTheFitTest) {
    locateAt(console, 2, 77);
    // Written as " 123 " with a blank on either side. Five characters do not fit in columns 77 to
    // 80, so the number moves to row 3 and the cursor ends in column 6.
    console.printNumber(123);
    EXPECT_EQ(rowString(console.screen(), 2), "");
    EXPECT_EQ(rowString(console.screen(), 3), " 123");
    expectCursor(3, 6);
    locateAt(console, 4, 1);
    // The first field takes 50. The second rounds 12.3456 to three decimals and pads it to seven
    // characters, which gives the extra blank before 12.346.
    console.printUsing("Actual Speed   (## bits/word)                     WPM = ###.###",
                       {50, 12.3456});
    EXPECT_EQ(rowString(console.screen(), 4),
              "Actual Speed   (50 bits/word)                     WPM =  12.346");
    // An infinite value is error 6, not the error 5 of an argument out of range.
    EXPECT_THROW(console.printNumber(1.0 / 0.0), ProgramEnd);
    EXPECT_EQ(rowString(console.screen(), 5), "Error 6 at pgm-ctr: 9003");
}

}  // namespace
}  // namespace copyspeed
