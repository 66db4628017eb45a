#include "windows/console_cells.hpp"

#include <gtest/gtest.h>

namespace copyspeed {
namespace {

TEST(ConsoleCells, GlyphsAndColoursAsTheConsoleTakesThem) {
    const struct {
        Cell cell;
        ConsoleCell expected;
    } cases[] = {
        {{'A', 0x1F}, {u'A', 0x1F}},        // bright white on blue
        {{'A', 0x9E}, {u'A', 0x1E}},        // blink is no bright background
        {{0x00, 0x07}, {u' ', 0x07}},       // code 0 shows as a blank
        {{0xFF, 0x70}, {u' ', 0x70}},       // and so does 0xFF
        {{0x01, 0x07}, {u'\u263A', 0x07}},  // the graphic forms of the control codes
        {{0x1A, 0x07}, {u'\u2192', 0x07}}, {{0x7F, 0x07}, {u'\u2302', 0x07}},
        {{0x82, 0x07}, {u'\u00E9', 0x07}}, {{0xB3, 0x07}, {u'\u2502', 0x07}},
        {{0xDB, 0x4E}, {u'\u2588', 0x4E}},
    };
    for (const auto& test_case : cases) {
        SCOPED_TRACE(static_cast<int>(test_case.cell.code));
        EXPECT_EQ(consoleCell(test_case.cell), test_case.expected);
    }
}

TEST(ConsoleCells, CursorSizeFromTheScanLines) {
    EXPECT_EQ(cursorSizePercent(6, 7), 25U);   // the usual underline
    EXPECT_EQ(cursorSizePercent(0, 7), 100U);  // a block
    EXPECT_EQ(cursorSizePercent(7, 7), 12U);
    EXPECT_EQ(cursorSizePercent(4, 7), 50U);
    // The console has no cursor split in two: the least it shows.
    EXPECT_EQ(cursorSizePercent(6, 2), 12U);
    EXPECT_EQ(cursorSizePercent(0, 31), 100U);
}

}  // namespace
}  // namespace copyspeed
