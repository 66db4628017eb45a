/*
 * Tests the terminal model itself, with byte strings written by hand, so that the checks built on
 * it can be believed. One table holds writes it must refuse, with the exact message and position;
 * the other holds accepted writes, each compared with a default screen after a small edit. A last
 * test follows rows through a scroll.
 */
#include "tests/support/ansi_emulator.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace copyspeed::test_support {
namespace {

// Rows and columns count from 1, as the sequence itself counts them.
std::string moveTo(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Written by hand: every row blank in light grey on black, as a blank screen shows.
std::string blankRows(int rows) {
    // The colours are set once and hold for all rows. Each row begins with a move, because the row
    // before it ends in column 80, where one more glyph would be refused.
    std::string out = "\x1b[0;37;40m";
    for (int row = 1; row <= rows; ++row) {
        out += moveTo(row, 1) + std::string(SCREEN_COLUMNS, ' ');
    }
    return out;
}

// The default cursor of a screen, shown at row 1, column 1.
constexpr std::string_view CURSOR_AT_HOME = "\x1b[0 q\x1b[?25h\x1b[1;1H";

// The views refer to string literals, which outlive the tests. The name becomes part of the test's
// name, so it must be unique and made of letters, digits and underscores.
struct RejectCase {
    const char* name;
    std::string_view bytes;
    std::string_view failure;
};

class Rejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(Rejects, WhatTheRendererMayNotSendAndSaysWhere) {
    // Each case starts from a new terminal, with no cursor place and no colours, so its bytes must
    // set up whatever they need.
    AnsiEmulator terminal(SCREEN_ROWS);
    EXPECT_EQ(applyBytes(terminal, GetParam().bytes), GetParam().failure);
}

// Positions follow from the lengths: a move such as ESC [1;1H takes bytes 0 to 5, so what comes
// after it is at byte 6. A bad sequence is reported at its ESC, not at the byte that spoils it. A
// region left set has no position, as it is found after the last byte.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Rejects,
    ::testing::Values(
        RejectCase{"text_before_any_move", "x", "byte 0: text before the cursor was placed"},
        RejectCase{"carriage_return", "\x1b[1;1H\r", "byte 6: control byte 13"},
        RejectCase{"erase_in_display", "\x1b[1;1Hab\x1b[2J",
                   "byte 8: unknown control sequence CSI 2J"},
        RejectCase{"bold", "\x1b[1m", "byte 0: SGR 1"},
        RejectCase{"escape_without_bracket", "\x1bM",
                   "byte 0: ESC that starts no control sequence"},
        RejectCase{"sequence_cut_off", "\x1b[1;1",
                   "byte 0: control sequence without its final byte"},
        RejectCase{"move_below_the_terminal", "\x1b[26;1H",
                   "byte 0: cursor moved off the terminal to 26;1"},
        RejectCase{"move_past_column_80", "\x1b[1;81H",
                   "byte 0: cursor moved off the terminal to 1;81"},
        RejectCase{"move_with_three_numbers", "\x1b[1;2;3H",
                   "byte 0: CUP with more than a row and a column"},
        RejectCase{"private_move", "\x1b[?1;1H", "byte 0: unknown control sequence CSI ?1;1H"},
        RejectCase{"text_past_column_80", "\x1b[1;80Hab",
                   "byte 8: text past column 80, where autowrap would matter"},
        RejectCase{"line_feed_without_region", "\x1b[24;1H\n",
                   "byte 7: line feed other than at the bottom of the scroll region 1;24"},
        RejectCase{"line_feed_above_the_region_bottom", "\x1b[1;24r\x1b[23;1H\n\x1b[r",
                   "byte 14: line feed other than at the bottom of the scroll region 1;24"},
        RejectCase{"region_left_set", "\x1b[1;24r",
                   "the write leaves rows 1 to 24 as the scroll region"},
        RejectCase{"other_region", "\x1b[2;24r\x1b[r",
                   "byte 0: unknown control sequence CSI 2;24r"},
        RejectCase{"autowrap_mode", "\x1b[?7l", "byte 0: unknown control sequence CSI ?7l"},
        RejectCase{"blinking_cursor", "\x1b[1 q", "byte 0: unknown control sequence CSI 1 q"},
        RejectCase{"cut_off_utf8", "\x1b[1;1H\xc3", "byte 6: text that is not valid UTF-8"},
        RejectCase{"c1_control", "\x1b[1;1H\xc2\x85", "byte 6: C1 control character"}),
    [](const ::testing::TestParamInfo<RejectCase>& case_info) {
        return std::string(case_info.param.name);
    });

// The edit turns a default screen into the one the bytes are compared with. Its lambdas capture
// nothing, which lets them convert to a plain function pointer.
struct CompareCase {
    const char* name;
    int rows;
    std::string bytes;
    void (*edit)(Screen&);
    std::optional<std::string> difference;
};

class Compares : public ::testing::TestWithParam<CompareCase> {};

TEST_P(Compares, WithTheScreenAndSaysWhereItDiffers) {
    const CompareCase& param = GetParam();
    AnsiEmulator terminal(param.rows);
    // A refused write would leave the terminal half drawn and the comparison meaningless, so the
    // test stops here.
    ASSERT_EQ(applyBytes(terminal, param.bytes), std::nullopt);
    Screen screen;
    param.edit(screen);
    EXPECT_EQ(firstDifference(terminal, screen), param.difference);
}

// Its last byte is the space at row 25, column 80; a case that cuts that byte off leaves exactly
// one cell undrawn.
const std::string BLANK = blankRows(SCREEN_ROWS);

// The first case matches in everything, and most others depart from it in one respect, so the
// message names that one. Attribute 7 is light grey on black, 112 is 0x70, and -1 is a cell drawn
// with unknown colours or not at all.
INSTANTIATE_TEST_SUITE_P(
    Frames, Compares,
    ::testing::Values(
        CompareCase{"shows_the_screen", 25, BLANK + std::string(CURSOR_AT_HOME), [](Screen&) {},
                    std::nullopt},
        CompareCase{"other_glyph", 25, BLANK + std::string(CURSOR_AT_HOME),
                    [](Screen& s) { s.at(2, 5).code = 0x01; },
                    "row 2 column 5 shows U+0020 in attribute 7, the screen has code 1 in "
                    "attribute 7"},
        CompareCase{"other_attribute", 25, BLANK + std::string(CURSOR_AT_HOME),
                    [](Screen& s) { s.at(1, 1).attribute = 0x70; },
                    "row 1 column 1 shows U+0020 in attribute 7, the screen has code 32 in "
                    "attribute 112"},
        CompareCase{"default_colours_match_no_attribute", 25,
                    BLANK + "\x1b[0m" + moveTo(7, 3) + " " + std::string(CURSOR_AT_HOME),
                    [](Screen&) {},
                    "row 7 column 3 shows U+0020 in attribute -1, the screen has code 32 in "
                    "attribute 7"},
        CompareCase{"cell_never_drawn", 25,
                    BLANK.substr(0, BLANK.size() - 1) + std::string(CURSOR_AT_HOME), [](Screen&) {},
                    "row 25 column 80 shows nothing drawn in attribute -1, the screen has code "
                    "32 in attribute 7"},
        CompareCase{"visibility_never_set", 25, BLANK + "\x1b[0 q\x1b[1;1H", [](Screen&) {},
                    "cursor visibility -1, the screen's 1"},
        CompareCase{"other_cursor_style", 25, BLANK + std::string(CURSOR_AT_HOME),
                    [](Screen& s) {
                        s.cursor_first_line = 4;
                        s.cursor_last_line = 5;
                    },
                    "cursor style 0, wanted 4"},
        CompareCase{"cursor_elsewhere", 25, BLANK + std::string(CURSOR_AT_HOME),
                    [](Screen& s) { s.row = 3; }, "cursor at 1;1, wanted 3;1"},
        CompareCase{"hidden_cursor_may_stand_anywhere", 25,
                    BLANK + "\x1b[0 q\x1b[?25l" + moveTo(9, 9),
                    [](Screen& s) { s.cursor_visible = false; }, std::nullopt},
        CompareCase{"row_25_is_not_on_24_rows", 24, blankRows(24) + "\x1b[0 q\x1b[?25h\x1b[24;7H",
                    [](Screen& s) {
                        // The changed cell is in a row this terminal lacks, so it is not compared,
                        // and the cursor's row 25 is held to 24, where the bytes put it.
                        s.at(25, 1).code = 'x';
                        s.row = 25;
                        s.column = 7;
                    },
                    std::nullopt},
        CompareCase{"cursor_stays_on_column_80", 25,
                    BLANK + "\x1b[0 q\x1b[?25h" + moveTo(24, 80) + "z",
                    [](Screen& s) {
                        // The screen's own column is 1 here, but while a scroll is pending the
                        // wanted place is 24;80, where the terminal's cursor stays after drawing
                        // the z.
                        s.at(24, 80).code = 'z';
                        s.row = SCROLL_ROWS;
                        s.column = 1;
                        s.scroll_pending = true;
                    },
                    std::nullopt}),
    [](const ::testing::TestParamInfo<CompareCase>& case_info) {
        return std::string(case_info.param.name);
    });

TEST(Scroll, MovesRowsOneTo24UpLeavingUnknownRowsAndTheCursorHome) {
    AnsiEmulator terminal(SCREEN_ROWS);
    std::string out = "\x1b[0;37;40m";
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        // Each row is filled with its own letter, A for row 1 up to X for row 24 and Y for row 25,
        // so a cell tells which row it came from.
        out += moveTo(row, 1) + std::string(SCREEN_COLUMNS, static_cast<char>('A' + row - 1));
    }
    // The move has to follow the region, since setting the region sends the cursor home and a line
    // feed is accepted only in row 24.
    out += "\x1b[1;24r\x1b[24;1H\n\n\x1b[r";
    ASSERT_EQ(applyBytes(terminal, out), std::nullopt);
    const auto shown = [&](int row, int column) {
        return terminal.cells[Screen::index(row, column)].code_point;
    };
    // Two line feeds bring row 3 to row 1 and row 24 to row 22. Rows 23 and 24 are new and
    // unknown, and row 25 is untouched.
    EXPECT_EQ(shown(1, 1), U'C');
    EXPECT_EQ(shown(22, 80), U'X');
    EXPECT_EQ(shown(23, 1), AnsiEmulator::NEVER_DRAWN);
    EXPECT_EQ(shown(24, 80), AnsiEmulator::NEVER_DRAWN);
    EXPECT_EQ(shown(25, 1), U'Y');
    // The line feeds left the cursor at 24;1; it is the reset of the region that sends it home.
    EXPECT_EQ(terminal.row, 1);
    EXPECT_EQ(terminal.column, 1);
}

}  // namespace
}  // namespace copyspeed::test_support
