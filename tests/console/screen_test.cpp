/*
 * Checks the model of a text screen of 25 rows by 80 columns, counted from 1: its cells, cursor,
 * colours and scrolling. writeItem first tests whether the whole item fits on the row, while
 * writeCharacters starts at the cursor without that test; locate, endLine and moveBack move the
 * cursor. Scrolling moves rows 1 to 24 and leaves row 25 in place. Filling the last cell of row 24
 * only sets scroll_pending, and the call that follows decides whether that scroll is carried out
 * or dropped.
 */
#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_terminal.hpp"

namespace copyspeed {
namespace {

using test_support::rowString;

struct ScreenTest : ::testing::Test {
    Screen screen;
    void SetUp() override {
        // Colours come before the clearing, because the blanks take the current attribute, here
        // 0x07.
        ASSERT_TRUE(setColours(screen, 7, 0, 0));
        clearScreen(screen);
    }
    void at(int row, int column) { ASSERT_TRUE(locate(screen, row, column, 1, 4, 5)); }
    void expectCursor(int row, int column) const {
        EXPECT_EQ(screen.row, row);
        EXPECT_EQ(screen.column, column);
    }
    // Numbers each row of 1..24 with its own label so that scrolling shows.
    void labelRows() {
        // The loop takes in row 25 as well, whose label the scroll tests expect to find unmoved.
        for (int r = 1; r <= SCREEN_ROWS; ++r) {
            at(r, 1);
            writeItem(screen, "row " + std::to_string(r));
        }
    }
};

TEST_F(ScreenTest, ClearScreenBlanksEveryCellInTheCurrentColours) {
    writeItem(screen, "text");
    clearScreen(screen);
    for (const Cell& cell : screen.cells) {
        EXPECT_EQ(cell, (Cell{' ', 0x07}));
    }
    expectCursor(1, 1);
    EXPECT_FALSE(screen.scroll_pending);
}

TEST_F(ScreenTest, EndLineAfterAFullRowLeavesAnEmptyRow) {
    at(10, 1);
    // Eighty characters fill row 10 and the cursor wraps to row 11, so endLine moves on to row 12
    // and row 11 stays empty. With 79 characters the cursor is still on its own row and no empty
    // row appears.
    writeItem(screen, std::string(80, 'x'));
    endLine(screen);
    EXPECT_EQ(rowString(screen, 10), std::string(80, 'x'));
    EXPECT_EQ(rowString(screen, 11), "");
    expectCursor(12, 1);

    at(15, 1);
    writeItem(screen, std::string(79, 'y'));
    endLine(screen);
    expectCursor(16, 1);
}

TEST_F(ScreenTest, ItemThatDoesNotFitStartsOnTheNextRow) {
    at(3, 1);
    writeItem(screen, std::string(80, '.'));
    at(3, 75);
    // Columns 75 to 80 leave six cells for ten characters, so the whole item moves to row 4 and
    // ends with the cursor in column 11. The dots show that row 3 is not touched.
    writeItem(screen, "0123456789");
    EXPECT_EQ(rowString(screen, 3), std::string(80, '.'));
    EXPECT_EQ(rowString(screen, 4), "0123456789");
    expectCursor(4, 11);
}

TEST_F(ScreenTest, ItemThatExactlyFillsTheRestOfTheRowIsNotMoved) {
    at(3, 75);
    // Six characters in six cells count as fitting; the cursor then wraps.
    writeItem(screen, "012345");
    EXPECT_EQ(rowString(screen, 3), std::string(74, ' ') + "012345");
    expectCursor(4, 1);
}

TEST_F(ScreenTest, ItemLongerThanARowStartsAtTheCursorAndWraps) {
    at(5, 1);
    // An item longer than 80 fits on no row, so moving it would gain nothing and it starts where
    // the cursor is.
    writeItem(screen, std::string(100, 'z'));
    EXPECT_EQ(rowString(screen, 5), std::string(80, 'z'));
    EXPECT_EQ(rowString(screen, 6), std::string(20, 'z'));
    expectCursor(6, 21);

    at(8, 70);
    // Columns 70 to 80 take 11 of the 81 characters and the next row the other 70.
    writeItem(screen, std::string(81, 'w'));
    EXPECT_EQ(rowString(screen, 8), std::string(69, ' ') + std::string(11, 'w'));
    EXPECT_EQ(rowString(screen, 9), std::string(70, 'w'));
}

TEST_F(ScreenTest, EmptyItemWritesNothingAndDoesNotWrap) {
    at(2, 80);
    writeItem(screen, "");
    expectCursor(2, 80);
}

TEST_F(ScreenTest, EndLineOnRow24ScrollsRowsOneTo24Only) {
    labelRows();
    at(24, 1);
    // Just as long as the label "row 24", so it covers it completely.
    writeItem(screen, "bottom");
    endLine(screen);
    EXPECT_EQ(rowString(screen, 1), "row 2");
    EXPECT_EQ(rowString(screen, 23), "bottom");
    EXPECT_EQ(rowString(screen, 24), "");
    EXPECT_EQ(rowString(screen, 25), "row 25");
    expectCursor(24, 1);
}

TEST_F(ScreenTest, EndLineOnRow25ScrollsAndLeavesRow25) {
    labelRows();
    at(25, 1);
    // The cursor ends on row 24, not 25, and the scroll happens although row 24 was not being
    // written.
    endLine(screen);
    EXPECT_EQ(rowString(screen, 23), "row 24");
    EXPECT_EQ(rowString(screen, 24), "");
    EXPECT_EQ(rowString(screen, 25), "row 25");
    expectCursor(24, 1);
}

TEST_F(ScreenTest, FullBottomRowHoldsItsScrollUntilLocate) {
    labelRows();
    at(24, 1);
    writeItem(screen, std::string(80, 'b'));
    // The scroll is only noted so far, so row 1 is still there.
    EXPECT_TRUE(screen.scroll_pending);
    EXPECT_EQ(rowString(screen, 24), std::string(80, 'b'));
    EXPECT_EQ(rowString(screen, 1), "row 1");
    // Moving the cursor away drops the scroll that was held back.
    at(5, 5);
    EXPECT_FALSE(screen.scroll_pending);
    EXPECT_EQ(rowString(screen, 1), "row 1");
    EXPECT_EQ(rowString(screen, 24), std::string(80, 'b'));
}

TEST_F(ScreenTest, FullBottomRowThenEndLineScrollsTwice) {
    labelRows();
    at(24, 1);
    writeItem(screen, std::string(80, 'b'));
    // First the held scroll is carried out, then the one endLine needs itself, which takes the
    // full row from 24 to 22.
    endLine(screen);
    EXPECT_EQ(rowString(screen, 22), std::string(80, 'b'));
    EXPECT_EQ(rowString(screen, 23), "");
    EXPECT_EQ(rowString(screen, 24), "");
    EXPECT_EQ(rowString(screen, 25), "row 25");
    expectCursor(24, 1);
}

TEST_F(ScreenTest, PendingScrollIsDoneBeforeTheNextCharacter) {
    at(24, 1);
    writeItem(screen, std::string(80, 'b'));
    // The held scroll has to come first, or there would be no free cell for the c.
    writeCharacters(screen, "c");
    EXPECT_EQ(rowString(screen, 23), std::string(80, 'b'));
    EXPECT_EQ(rowString(screen, 24), "c");
    expectCursor(24, 2);
}

TEST_F(ScreenTest, ClearScreenDropsAPendingScroll) {
    at(24, 1);
    writeItem(screen, std::string(80, 'b'));
    clearScreen(screen);
    EXPECT_FALSE(screen.scroll_pending);
    writeCharacters(screen, "a");
    EXPECT_EQ(rowString(screen, 1), "a");
}

TEST_F(ScreenTest, WrapInsideAnItemOnTheBottomRowScrollsAtOnce) {
    at(24, 71);
    // Ten characters fill columns 71 to 80. Five more are still to come, so the scroll cannot wait
    // and the rest lands on the new row 24.
    writeCharacters(screen, std::string(15, 'q'));
    EXPECT_EQ(rowString(screen, 23), std::string(70, ' ') + std::string(10, 'q'));
    EXPECT_EQ(rowString(screen, 24), std::string(5, 'q'));
    EXPECT_FALSE(screen.scroll_pending);
    expectCursor(24, 6);
}

// The line editor echoes a character at a time or a run at once: the screen comes out the same,
// wherever the text starts and however often it scrolls.
TEST_F(ScreenTest, TextWrittenInPiecesLeavesTheScreenOfTheWholeText) {
    std::string text;
    // 2000 characters are 25 full rows, enough to scroll from every start below. As 80 is not a
    // multiple of 26, each row begins two letters further on, so a row in the wrong place shows.
    for (int i = 0; i < 2000; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    for (const auto& [row, column] : {std::pair{1, 1}, {7, 1}, {23, 79}, {24, 75}, {25, 78}}) {
        // Both runs work on copies, so each starts from the same cleared screen.
        Screen whole = screen;
        ASSERT_TRUE(locate(whole, row, column, 1, 4, 5));
        writeCharacters(whole, text);
        // One character at a time, pieces just around the width of a row, and pieces that span
        // several rows.
        for (const std::size_t piece : {1, 79, 80, 81, 500}) {
            Screen pieces = screen;
            ASSERT_TRUE(locate(pieces, row, column, 1, 4, 5));
            for (std::size_t start = 0; start < text.size(); start += piece) {
                // substr shortens the last piece when fewer characters are left.
                writeCharacters(pieces, std::string_view(text).substr(start, piece));
            }
            const std::string where =
                std::to_string(row) + "," + std::to_string(column) + " " + std::to_string(piece);
            EXPECT_EQ(pieces.cells, whole.cells) << where;
            EXPECT_EQ(pieces.row, whole.row) << where;
            EXPECT_EQ(pieces.column, whole.column) << where;
            EXPECT_EQ(pieces.scroll_pending, whole.scroll_pending) << where;
            EXPECT_EQ(pieces.scroll_count, whole.scroll_count) << where;
        }
    }
}

TEST_F(ScreenTest, ControlCodesAreCellsLikeAnyOther) {
    at(1, 1);
    // The explicit length keeps the final NUL. No code moves the cursor in its own way; each one
    // fills one cell.
    writeCharacters(screen, std::string("\r\n\t\a\0", 5));
    EXPECT_EQ(screen.at(1, 1).code, '\r');
    EXPECT_EQ(screen.at(1, 2).code, '\n');
    EXPECT_EQ(screen.at(1, 5).code, 0);
    expectCursor(1, 6);
}

TEST_F(ScreenTest, LocateRejectsPositionsOffTheScreen) {
    for (const auto& [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}}) {
        EXPECT_FALSE(locate(screen, row, column, 1, 4, 5)) << row << "," << column;
    }
    // The last valid position; the 0 after it hides the cursor.
    EXPECT_TRUE(locate(screen, 25, 80, 0, 4, 5));
    EXPECT_FALSE(screen.cursor_visible);
}

TEST_F(ScreenTest, LocateKeepsTheShapeWhenAScanLineIsAbove32) {
    at(1, 1);
    EXPECT_TRUE(locate(screen, 2, 2, 7, 33, 5));
    EXPECT_TRUE(screen.cursor_visible);
    EXPECT_EQ(screen.cursor_first_line, 4);
    EXPECT_EQ(screen.cursor_last_line, 5);
}

TEST_F(ScreenTest, SetColoursBlinkAndRanges) {
    // 23 is 16 + 7: the 16 becomes the blink bit 0x80 and the 7 stays the colour, which gives
    // 0x87. An argument of nullopt keeps the current setting.
    ASSERT_TRUE(setColours(screen, 23, std::nullopt, std::nullopt));
    EXPECT_EQ(screen.attribute, 0x87);
    ASSERT_TRUE(setColours(screen, std::nullopt, 9, std::nullopt));
    EXPECT_EQ(screen.attribute, 0x97);  // background 9 acts as 1; blink kept
    // 15 is below 16, so blink goes off, while the background 1 stays: 0x10 + 0x0F is 0x1F.
    ASSERT_TRUE(setColours(screen, 15, std::nullopt, 15));
    EXPECT_EQ(screen.attribute, 0x1F);
    EXPECT_EQ(screen.border, 15);
    EXPECT_FALSE(setColours(screen, 32, std::nullopt, std::nullopt));
    EXPECT_FALSE(setColours(screen, std::nullopt, 16, std::nullopt));
    EXPECT_FALSE(setColours(screen, std::nullopt, std::nullopt, 16));
    EXPECT_FALSE(setColours(screen, -1, std::nullopt, std::nullopt));
    // The refused calls have changed nothing.
    EXPECT_EQ(screen.attribute, 0x1F);
}

TEST_F(ScreenTest, MoveBackCrossesRowBoundariesAndStopsAtTheTop) {
    at(5, 1);
    // Leaves one character on row 6. The first step back blanks it, the second crosses to column
    // 80 of row 5 and blanks that cell too.
    writeCharacters(screen, std::string(81, 'k'));
    expectCursor(6, 2);
    moveBack(screen);
    moveBack(screen);
    expectCursor(5, 80);
    EXPECT_EQ(screen.at(5, 80).code, ' ');
    EXPECT_EQ(rowString(screen, 6), "");

    at(1, 1);
    moveBack(screen);
    expectCursor(1, 1);
}

TEST_F(ScreenTest, MoveBackAfterAPendingScrollBlanksTheLastCell) {
    at(24, 80);
    // Fills the last cell of row 24. Stepping back must cancel the held scroll and blank this
    // cell, not the one before it.
    writeCharacters(screen, "x");
    ASSERT_TRUE(screen.scroll_pending);
    moveBack(screen);
    EXPECT_FALSE(screen.scroll_pending);
    expectCursor(24, 80);
    EXPECT_EQ(screen.at(24, 80).code, ' ');
}

}  // namespace
}  // namespace copyspeed
