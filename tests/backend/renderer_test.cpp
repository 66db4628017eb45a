/*
 * Checks the bytes renderFrame sends to bring a terminal from what it last showed to the current
 * Screen. A test edits a Screen, renders it against a TerminalFrame, the renderer's record of the
 * terminal, and usually feeds the bytes to an AnsiEmulator, whose display must then match; many
 * cases also compare the exact bytes or their number. Screen, frame and emulator advance together,
 * so a changed frame's bytes must reach the emulator once and in order, or later comparisons mean
 * nothing. The last test renders nothing: it checks the plain text made from a Screen.
 */
#include "backend/renderer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/screen_text.hpp"
#include "console/text_console.hpp"
#include "tests/support/ansi_emulator.hpp"

namespace copyspeed {
namespace {

using test_support::AnsiEmulator;

// One frame through the tests' terminal emulator: it must take every byte, then show the screen.
::testing::AssertionResult showsAfter(AnsiEmulator& terminal, std::string_view frame,
                                      const Screen& screen) {
    // The bytes change the emulator for good, even when the comparison below fails, so a frame
    // must not be applied a second time.
    if (const std::optional<std::string> failure = test_support::applyBytes(terminal, frame)) {
        return ::testing::AssertionFailure() << "the terminal cannot take " << *failure;
    }
    if (const std::optional<std::string> difference =
            test_support::firstDifference(terminal, screen)) {
        return ::testing::AssertionFailure() << *difference;
    }
    return ::testing::AssertionSuccess();
}

// Writes cells directly, without moving the screen's cursor or touching its scroll state; a case
// that needs the cursor after the text sets it by itself. Nothing wraps, so the text must fit
// between the given column and column 80.
void setText(Screen& screen, int row, int column, std::string_view text,
             std::uint8_t attribute = LIGHT_GREY_ON_BLACK) {
    for (const char c : text) {
        screen.at(row, column++) = Cell{static_cast<std::uint8_t>(c), attribute};
    }
}

// The model's scroll of rows 1 to 24, as the screen does it.
void scrollModel(Screen& screen, int rows) {
    for (int i = 0; i < rows; ++i) {
        // From the top down, each row takes its text from the one below before that one is
        // overwritten; the other direction would copy row 24 into every row. Row 25 is not
        // touched.
        for (int row = 1; row < SCROLL_ROWS; ++row) {
            for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
                screen.at(row, column) = screen.at(row + 1, column);
            }
        }
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            screen.at(SCROLL_ROWS, column) = Cell{' ', screen.attribute};
        }
    }
    // Counts every row scrolled, even past 24 when nothing of the old text is left. The renderer
    // can learn of a scroll from this count, not just from changed cells.
    screen.scroll_count += static_cast<std::uint32_t>(rows);
}

// The number makes neighbouring rows differ, so a scroll that is off by one row shows up. With a
// number of up to three digits the text has 48 to 50 characters and fits in a row.
std::string lineText(int n) {
    return "Line " + std::to_string(n) + " of the copy, typed in as fast as it came.";
}

std::size_t count(std::string_view haystack, std::string_view needle) {
    std::size_t found = 0;
    // Searches on from one place after each match, so overlapping matches count too.
    for (std::size_t at = haystack.find(needle); at != std::string_view::npos;
         at = haystack.find(needle, at + 1)) {
        ++found;
    }
    return found;
}

// A fixed pseudo-random sequence (xorshift), the same on every platform.
struct Random {
    // Must not be zero: shifts and xors of zero give zero again, and every later number would be
    // zero. Each Random starts from this same state.
    std::uint32_t state = 2463534242u;
    // Gives 0 to n - 1, so n must be above zero.
    int below(int n) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<int>(state % static_cast<std::uint32_t>(n));
    }
};

// Mixes the kinds of change a frame can hold, each on its own chance, so that one frame may
// combine loose cells, a scroll, a cursor change, a cleared screen and a forgotten frame. A call
// may also change nothing.
void randomEdit(Screen& screen, TerminalFrame& frame, Random& random) {
    constexpr std::array<std::uint8_t, 6> ATTRIBUTES = {0x07, 0x07, 0x70, 0x0F, 0x87, 0x1E};
    const int cells = random.below(4) == 0 ? random.below(200) : random.below(12);
    for (int i = 0; i < cells; ++i) {
        screen.at(1 + random.below(SCREEN_ROWS), 1 + random.below(SCREEN_COLUMNS)) =
            Cell{static_cast<std::uint8_t>(random.below(256)),
                 ATTRIBUTES[static_cast<std::size_t>(random.below(6))]};
    }
    if (random.below(4) == 0) {
        // Mostly 1 to 3 rows, where a scroll may pay off; one time in eight up to 30, more than
        // the 24 rows of the region, so that nothing of the old text remains.
        scrollModel(screen, random.below(8) == 0 ? 1 + random.below(30) : 1 + random.below(3));
        setText(screen, SCROLL_ROWS, 1, lineText(random.below(1000)));
    }
    if (random.below(6) == 0) {
        screen.row = 1 + random.below(SCREEN_ROWS);
        screen.column = 1 + random.below(SCREEN_COLUMNS);
        screen.cursor_visible = random.below(3) != 0;
        screen.scroll_pending = false;
        // A pending scroll comes as a set: the flag, with the cursor already on row 24, column 1.
        // The line above clears the flag because the cursor has gone elsewhere.
        if (random.below(4) == 0) {
            screen.row = SCROLL_ROWS;
            screen.column = 1;
            screen.scroll_pending = true;
        }
        const bool underline = random.below(2) == 0;
        screen.cursor_first_line = underline ? 4 : static_cast<std::uint8_t>(random.below(8));
        screen.cursor_last_line = underline ? 5 : 7;
    }
    if (random.below(40) == 0) {
        // Clears the cells without adding to scroll_count, so the renderer has to find this change
        // by comparing cells.
        screen.cells.fill(Cell{});
    }
    if (random.below(50) == 0) {
        // Only the renderer's record is forgotten. The emulator keeps its old picture, so the
        // redraw has to cover old text with blanks as well.
        invalidateFrame(frame);
    }
}

// The parameter is the terminal's height. On 24 rows the screen's row 25 has no place to be shown.
class Emulated : public ::testing::TestWithParam<int> {};

TEST_P(Emulated, TerminalFollowsRandomEditsAndScrolls) {
    const int rows = GetParam();
    AnsiEmulator terminal(rows);
    Screen screen;
    TerminalFrame frame;
    // Has to agree with the height the emulator was made with.
    frame.rows = rows;
    Random random;
    for (int step = 0; step < 600; ++step) {
        randomEdit(screen, frame, random);
        std::string out;
        renderFrame(screen, frame, out);
        ASSERT_TRUE(showsAfter(terminal, out, screen)) << "after step " << step;
        // The frame must take over the count however the change was sent, or the next frame would
        // see the same scroll again.
        ASSERT_EQ(frame.scroll_count, screen.scroll_count);
    }
}

TEST_P(Emulated, PastedLinesScrollTheTerminalCheaply) {
    const int rows = GetParam();
    AnsiEmulator terminal(rows);
    Screen screen;
    setText(screen, 25, 1, "The bottom row never scrolls.");
    TerminalFrame frame;
    frame.rows = rows;
    for (int line = 0; line < 60; ++line) {
        scrollModel(screen, 1);
        setText(screen, SCROLL_ROWS, 1, lineText(line));
        screen.row = SCROLL_ROWS;
        screen.column = 1;
        std::string out;
        renderFrame(screen, frame, out);
        ASSERT_TRUE(showsAfter(terminal, out, screen)) << "after line " << line;
        // By now rows 1 to 24 are all full of copy. A scroll in the form of SCROLLED_FOR_R takes
        // 25 bytes for the scroll, 80 for row 24 and 7 for the cursor, 112 in all, which leaves
        // some room under 160.
        if (line > SCROLL_ROWS) {
            EXPECT_EQ(count(out, "\x1b[1;24r"), 1u);
            EXPECT_LT(out.size(), 160u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TerminalRows, Emulated, ::testing::Values(25, 24),
                         [](const ::testing::TestParamInfo<int>& case_info) {
                             return "rows_" + std::to_string(case_info.param);
                         });

TEST(EmulatedGlyphs, EveryCodeAndAttributeShowsWithoutControlBytes) {
    AnsiEmulator terminal(SCREEN_ROWS);
    Screen screen;
    // Code 0 gets attribute 255 and code 255 gets attribute 0, so one frame covers every value of
    // both bytes, though not every pair. Sent raw, a code such as 0x0A would act as a line feed
    // instead of showing a glyph.
    for (int code = 0; code < 256; ++code) {
        screen.cells[static_cast<std::size_t>(code)] =
            Cell{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(255 - code)};
    }
    TerminalFrame frame;
    std::string out;
    renderFrame(screen, frame, out);
    EXPECT_TRUE(showsAfter(terminal, out, screen));
}

// A terminal that already shows a blank screen with a hidden cursor; every frame after that is
// checked against the emulator too.
class RendererBytes : public ::testing::Test {
  public:
    // The first frame draws everything. Sending it here lets each render() in a test return only
    // what that test's own edit costs.
    void SetUp() override {
        screen.cursor_visible = false;
        render();
    }

    std::string render() {
        std::string out;
        renderFrame(screen, frame, out);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and this method has to
        // return the bytes.
        EXPECT_TRUE(showsAfter(terminal, out, screen));
        return out;
    }

    Screen screen;
    TerminalFrame frame;
    AnsiEmulator terminal{SCREEN_ROWS};
};

TEST_F(RendererBytes, UnchangedFrameSendsNothing) {
    EXPECT_EQ(render(), "");
    screen.cursor_visible = true;
    screen.row = 3;
    screen.column = 7;
    // The place set while the cursor was hidden is sent only now, and before the cursor is shown,
    // so it never appears in its old place.
    EXPECT_EQ(render(), "\x1b[3;7H\x1b[?25h");
    EXPECT_EQ(render(), "");
}

// A case's name from a byte of its parameter: the same on every build.
std::string hexByte(std::uint8_t byte) {
    constexpr std::string_view DIGITS = "0123456789ABCDEF";
    // The high four bits pick the first digit and the low four the second: 0x1B gives "1B". Test
    // names take only letters, digits and underscores, which rules out the glyphs themselves.
    return {DIGITS[byte >> 4], DIGITS[byte & 0x0F]};
}

struct GlyphCase {
    std::uint8_t code;
    std::string_view sent;
};

// RendererBytes is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class CellGlyph : public RendererBytes, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(CellGlyph, IsSentAsItsUtf8Form) {
    // Only the code changes. The attribute stays that of the blank screen, so no rendition is
    // sent, and the hidden cursor needs no move back. For 0x00 the cell looks as blank as before,
    // yet a changed code is still sent.
    screen.at(1, 1).code = GetParam().code;
    EXPECT_EQ(render(), "\x1b[1;1H" + std::string(GetParam().sent));
}

INSTANTIATE_TEST_SUITE_P(Codes, CellGlyph,
                         ::testing::Values(GlyphCase{0x00, " "}, GlyphCase{0x01, "☺"},
                                           GlyphCase{0x0A, "◙"}, GlyphCase{0x0D, "♪"},
                                           GlyphCase{0x1B, "←"}, GlyphCase{0x7F, "⌂"},
                                           GlyphCase{0x82, "é"}, GlyphCase{0xFF, " "}),
                         [](const ::testing::TestParamInfo<GlyphCase>& case_info) {
                             return "code_" + hexByte(case_info.param.code);
                         });

struct RenditionCase {
    std::uint8_t attribute;
    std::string_view sgr;
};

class CellRendition : public RendererBytes, public ::testing::WithParamInterface<RenditionCase> {};

// An attribute that none of the cases has, so that each case's rendition must be sent.
constexpr std::uint8_t OTHER_ATTRIBUTE = 0x2A;

TEST_P(CellRendition, FollowsTheAttribute) {
    // Drawn last in its frame, this cell leaves the terminal in OTHER_ATTRIBUTE. Without it the
    // case 0x07 would need no rendition at all, since the blank screen was drawn in it.
    screen.at(1, 2) = Cell{'y', OTHER_ATTRIBUTE};
    render();
    screen.at(1, 1) = Cell{'x', GetParam().attribute};
    EXPECT_EQ(render(), "\x1b[1;1H" + std::string(GetParam().sgr) + "x");
}

// The low three bits choose the foreground, bit 3 its bright form, bits 4 to 6 the background and
// bit 7 blinking. Blue is bit 0 and red bit 2, the reverse of the terminal's order: 0x01 gives 34
// and 0x04 gives 31. So 0x13 has foreground 3, sent as 36, and background 1, sent as 44, while
// 0x87 is 37 on 40 with 5 for blinking.
INSTANTIATE_TEST_SUITE_P(
    Attributes, CellRendition,
    ::testing::Values(RenditionCase{0x07, "\x1b[0;37;40m"}, RenditionCase{0x00, "\x1b[0;30;40m"},
                      RenditionCase{0x0F, "\x1b[0;97;40m"}, RenditionCase{0x08, "\x1b[0;90;40m"},
                      RenditionCase{0x70, "\x1b[0;30;47m"}, RenditionCase{0x87, "\x1b[0;37;40;5m"},
                      RenditionCase{0x01, "\x1b[0;34;40m"}, RenditionCase{0x04, "\x1b[0;31;40m"},
                      RenditionCase{0x0E, "\x1b[0;93;40m"}, RenditionCase{0x13, "\x1b[0;36;44m"},
                      RenditionCase{0x60, "\x1b[0;30;43m"}, RenditionCase{0xFF, "\x1b[0;97;47;5m"}),
    [](const ::testing::TestParamInfo<RenditionCase>& case_info) {
        return "attribute_" + hexByte(case_info.param.attribute);
    });

TEST_F(RendererBytes, CursorShapeAndVisibilityAreSentOnChangeOnly) {
    screen.cursor_first_line = 4;
    screen.cursor_last_line = 5;
    EXPECT_EQ(render(), "\x1b[4 q");
    screen.cursor_visible = true;
    screen.row = 10;
    screen.column = 5;
    EXPECT_EQ(render(), "\x1b[10;5H\x1b[?25h");
    screen.column = 6;
    // The blank it passes, sent again, costs less than a move.
    EXPECT_EQ(render(), " ");
    screen.column = 20;
    // Fourteen blanks would cost 14 bytes; the move costs 8.
    EXPECT_EQ(render(), "\x1b[10;20H");
    screen.cursor_first_line = 6;
    screen.cursor_last_line = 7;
    EXPECT_EQ(render(), "\x1b[0 q");
    screen.cursor_first_line = 0;
    EXPECT_EQ(render(), "");
    screen.cursor_visible = false;
    EXPECT_EQ(render(), "\x1b[?25l");
    // A hidden cursor's place does not matter until it is shown again.
    screen.row = 1;
    EXPECT_EQ(render(), "");
}

TEST_F(RendererBytes, PendingScrollShowsTheCursorOnTheLastCharacter) {
    screen.cursor_visible = true;
    screen.row = SCROLL_ROWS;
    screen.column = 1;
    screen.scroll_pending = true;
    // The model's cursor is already on column 1, but until the scroll happens the user sees it on
    // column 80. Clearing the flag alone, with no cell changed, moves it to column 1.
    EXPECT_EQ(render(), "\x1b[24;80H\x1b[?25h");
    screen.scroll_pending = false;
    EXPECT_EQ(render(), "\x1b[24;1H");
}

// The screens the tracking cases start from.

// An entry on row 7: "PARIS" typed, the underline cursor after it.
void entryTyped(Screen& screen) {
    setText(screen, 7, 1, "PARIS");
    // The five letters fill columns 1 to 5; setText leaves the cursor alone, so it is placed by
    // hand.
    screen.row = 7;
    screen.column = 6;
    screen.cursor_first_line = 4;
    screen.cursor_last_line = 5;
}

// The same, and the last cell in black on light grey, which the terminal's rendition keeps.
void entryTypedAfterInverse(Screen& screen) {
    entryTyped(screen);
    screen.at(25, 80) = Cell{'z', 0x70};
}

// Row 7 typed up to column 79, the cursor on column 80.
void rowAlmostFull(Screen& screen) {
    setText(screen, 7, 1, std::string(79, 'Q'));
    screen.row = 7;
    screen.column = 80;
}

// Rows 1 to 23 of copy, row 24 typed up to column 79, the cursor on column 80.
void pageAlmostFull(Screen& screen) {
    for (int row = 1; row < SCROLL_ROWS; ++row) {
        setText(screen, row, 1, lineText(row));
    }
    // One more character fills the row and leaves the scroll pending; only the character after
    // that scrolls the page.
    setText(screen, SCROLL_ROWS, 1, std::string(79, 'Q'));
    screen.row = SCROLL_ROWS;
    screen.column = 80;
}

// A hidden cursor on row 7, column 6.
void hiddenCursor(Screen& screen) {
    entryTyped(screen);
    screen.cursor_visible = false;
}

// The terminal is resized to `rows`: the terminal mode clears it and forgets the frame.
void resize(TerminalFrame& frame, AnsiEmulator& terminal, int rows) {
    // The three changes belong together: a new emulator with the old frame would be compared
    // against cells it never received.
    frame.rows = rows;
    invalidateFrame(frame);
    terminal = AnsiEmulator(rows);
}

// R typed after a pending scroll: the region scrolls, which homes the cursor, and the new row 24,
// which the terminal filled as it likes, is sent whole.
const std::string SCROLLED_FOR_R =
    "\x1b[1;24r\x1b[24;1H\n\x1b[r\x1b[24;1HR" + std::string(79, ' ') + "\x1b[24;2H";

using Edit = void (*)(Screen&, TerminalFrame&, AnsiEmulator&);

// The edit gets the frame and the terminal too, so that a step can stand for an event outside the
// screen, such as a resize. Edit is a plain function pointer, so the lambdas in the table cannot
// capture anything.
struct Step {
    Edit edit;
    // The frame's exact bytes, where they are the point.
    std::optional<std::string_view> sent;
};

struct TrackingCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    void (*before)(Screen&);  // drawn first, on a terminal that shows nothing known
    std::vector<Step> steps;  // each followed by a frame
};

class Tracking : public ::testing::TestWithParam<TrackingCase> {};

// After every frame the terminal shows the screen, and a second frame sends nothing.
TEST_P(Tracking, SendsOnlyWhatChanged) {
    Screen screen;
    GetParam().before(screen);
    TerminalFrame frame;
    AnsiEmulator terminal(SCREEN_ROWS);
    std::string out;
    renderFrame(screen, frame, out);
    ASSERT_TRUE(showsAfter(terminal, out, screen)) << "the first frame";
    for (std::size_t step = 0; step < GetParam().steps.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step + 1));
        const Step& now = GetParam().steps[step];
        now.edit(screen, frame, terminal);
        out.clear();
        renderFrame(screen, frame, out);
        // Stops the case here, because steps after a wrong picture would only report the same
        // trouble again.
        ASSERT_TRUE(showsAfter(terminal, out, screen));
        if (now.sent) {
            EXPECT_EQ(out, *now.sent);
        }
        // With nothing edited, any byte here means that the frame's record does not match what it
        // just sent.
        out.clear();
        renderFrame(screen, frame, out);
        EXPECT_EQ(out, "");
    }
}

// A glyph moves the terminal's cursor one column on. Typing at the cursor therefore costs the
// glyph alone, while a cell changed under a cursor that stays put needs a move back after it, as
// in "X\x1b[7;6H".
INSTANTIATE_TEST_SUITE_P(
    Frames, Tracking,
    ::testing::Values(
        TrackingCase{"same_cell_unchanged",
                     entryTyped,
                     {{[](Screen&, TerminalFrame&, AnsiEmulator&) {}, ""}}},
        TrackingCase{
            "same_cell_changed_under_the_cursor",
            entryTyped,
            {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) { screen.at(7, 6).code = 'X'; },
              "X\x1b[7;6H"}}},
        TrackingCase{
            "next_cell_typed_at_the_cursor",
            entryTyped,
            {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) { writeCharacters(screen, "X"); },
              "X"},
             {[](Screen& screen, TerminalFrame&, AnsiEmulator&) { writeCharacters(screen, "YZ"); },
              "YZ"}}},
        TrackingCase{"back_move",
                     entryTyped,
                     {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) { moveBack(screen); },
                       "\x1b[7;5H \x1b[7;5H"}}},
        TrackingCase{
            "other_row_then_back_to_the_cursor",
            entryTyped,
            {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) { screen.at(3, 10).code = 'Q'; },
              "\x1b[3;10HQ\x1b[7;6H"}}},
        // A gap is passed by sending its glyphs again while they cost fewer bytes than a move.
        TrackingCase{"a_gap_or_a_new_row",
                     entryTyped,
                     {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) {
                           setText(screen, 5, 10, "ab");
                           screen.at(5, 14).code = 'c';
                           // After "ab" the gap to column 14 is two blanks, cheaper than a move of
                           // 7 bytes. From "c" to column 22 it is seven blanks, the same 7 bytes
                           // as the move, and a tie goes to the move.
                           screen.at(5, 22).code = 'd';
                           screen.at(5, 80).code = 'e';
                           // The glyph in column 80 does not carry the terminal to the next row,
                           // so this neighbour needs a move of its own.
                           screen.at(6, 1).code = 'f';
                       },
                       "\x1b[5;10Hab  c\x1b[5;22Hd\x1b[5;80He\x1b[6;1Hf\x1b[7;6H"}}},
        TrackingCase{
            "space_typed_over_a_blank",
            entryTyped,
            {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) { writeCharacters(screen, " "); },
              " "}}},
        TrackingCase{"gap_in_another_rendition",
                     entryTyped,
                     {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) {
                           setText(screen, 7, 6, "    ", 0x70);
                       },
                       std::nullopt},
                      {[](Screen& screen, TerminalFrame&, AnsiEmulator&) {
                           setText(screen, 7, 6, "XY");
                           // Columns 8 and 9 are still inverse. Sending those two blanks again
                           // would need a change of rendition there and back, so the gap is passed
                           // by a move.
                           setText(screen, 7, 10, "Z");
                           screen.column = 11;
                       },
                       "\x1b[0;37;40mXY\x1b[7;10HZ"}}},
        TrackingCase{"attribute_change",
                     entryTyped,
                     {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) {
                           screen.attribute = 0x70;
                           writeCharacters(screen, "X");
                       },
                       "\x1b[0;30;47mX"},
                      {[](Screen& screen, TerminalFrame&, AnsiEmulator&) {
                           // Column 7 is a light grey blank while the terminal is still in 0x70,
                           // so it is passed by a move. "YZ" then needs no rendition, and only "W"
                           // changes it.
                           setText(screen, 7, 8, "YZ", 0x70);
                           setText(screen, 7, 10, "W", 0x07);
                           screen.column = 11;
                       },
                       "\x1b[7;8HYZ\x1b[0;37;40mW"}}},
        TrackingCase{"attribute_kept_from_the_last_frame",
                     entryTypedAfterInverse,
                     {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) {
                           screen.attribute = 0x70;
                           // The first frame ended with the inverse cell in row 25, and the cursor
                           // move after it does not alter the rendition, so "X" goes out bare.
                           writeCharacters(screen, "X");
                       },
                       "X"}}},
        TrackingCase{
            "wrap_at_column_80",
            rowAlmostFull,
            {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) { writeCharacters(screen, "Q"); },
              "Q\x1b[8;1H"},
             {[](Screen& screen, TerminalFrame&, AnsiEmulator&) { writeCharacters(screen, "R"); },
              "R"}}},
        // Autowrap is off: after the glyph in column 80 the cursor stays on it, which is where a
        // pending scroll shows it; a glyph sent there again gets a move first.
        TrackingCase{
            "pending_scroll_then_back_move",
            pageAlmostFull,
            {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) { writeCharacters(screen, "Q"); },
              "Q"},
             {[](Screen& screen, TerminalFrame&, AnsiEmulator&) { moveBack(screen); },
              "\x1b[24;80H "}}},
        TrackingCase{
            "scroll",
            pageAlmostFull,
            {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) { writeCharacters(screen, "Q"); },
              "Q"},
             {[](Screen& screen, TerminalFrame&, AnsiEmulator&) { writeCharacters(screen, "R"); },
              SCROLLED_FOR_R},
             {[](Screen& screen, TerminalFrame&, AnsiEmulator&) { writeCharacters(screen, "S"); },
              "S"}}},
        TrackingCase{
            "hidden_cursor_is_not_moved_back",
            hiddenCursor,
            {{[](Screen& screen, TerminalFrame&, AnsiEmulator&) { screen.at(3, 10).code = 'Q'; },
              "\x1b[3;10HQ"},
             {[](Screen& screen, TerminalFrame&, AnsiEmulator&) { screen.cursor_visible = true; },
              "\x1b[7;6H\x1b[?25h"}}},
        TrackingCase{
            "resize",
            entryTypedAfterInverse,
            {{[](Screen&, TerminalFrame& frame, AnsiEmulator& terminal) {
                  // On 24 rows the inverse cell in row 25 is not sent. The redraw ends in light
                  // grey, and the "X" of the next step needs no rendition, unlike in full_redraw.
                  resize(frame, terminal, SCROLL_ROWS);
              },
              std::nullopt},
             {[](Screen& screen, TerminalFrame&, AnsiEmulator&) { writeCharacters(screen, "X"); },
              "X"},
             {[](Screen&, TerminalFrame& frame, AnsiEmulator& terminal) {
                  resize(frame, terminal, SCREEN_ROWS);
              },
              std::nullopt}}},
        TrackingCase{
            "full_redraw",
            entryTypedAfterInverse,
            {{[](Screen&, TerminalFrame& frame, AnsiEmulator& terminal) {
                  resize(frame, terminal, SCREEN_ROWS);
              },
              std::nullopt},
             // The redraw ended with the inverse cell in row 25, column 80.
             {[](Screen& screen, TerminalFrame&, AnsiEmulator&) { writeCharacters(screen, "X"); },
              "\x1b[0;37;40mX"}}},
        // Something else wrote to the terminal and said so: nothing of the cursor or the
        // rendition is taken for granted.
        TrackingCase{"another_writer",
                     entryTyped,
                     {{[](Screen& screen, TerminalFrame& frame, AnsiEmulator& terminal) {
                           EXPECT_EQ(test_support::applyBytes(terminal,
                                                              "\x1b[0m\x1b[2;2H\x1b[0 q\x1b[?25l"),
                                     std::nullopt);
                           // Called after the other writer's bytes and before the next frame. The
                           // record of the cells stays good, because those bytes draw no glyph, so
                           // only "X" is sent and not the whole screen.
                           forgetCursorAndRendition(frame);
                           writeCharacters(screen, "X");
                       },
                       "\x1b[7;6H\x1b[0;37;40mX\x1b[4 q\x1b[?25h"}}}),
    [](const ::testing::TestParamInfo<TrackingCase>& case_info) {
        return std::string(case_info.param.name);
    });

// Copy typed one character a frame, as the line editor echoes it: a blank typed over a blank
// changes no cell, only the cursor's place.
std::size_t bytesToType(Screen& screen, TerminalFrame& frame, AnsiEmulator& terminal,
                        std::size_t count) {
    constexpr std::string_view COPY = "PARIS ";
    std::size_t sent = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The remainder repeats the six characters: character 7 is "P" again.
        writeCharacters(screen, COPY.substr(i % COPY.size(), 1));
        std::string out;
        renderFrame(screen, frame, out);
        EXPECT_TRUE(showsAfter(terminal, out, screen)) << "character " << i + 1;
        sent += out.size();
    }
    return sent;
}

struct TypingCase {
    const char* name;
    int row;
    int column;
    std::size_t count;
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, CostsAtMostTwoBytesACharacterOnAverage) {
    Screen screen;
    screen.row = GetParam().row;
    screen.column = GetParam().column;
    TerminalFrame frame;
    AnsiEmulator terminal(SCREEN_ROWS);
    std::string first;
    renderFrame(screen, frame, first);
    ASSERT_TRUE(showsAfter(terminal, first, screen));
    // The first frame, which draws the whole screen, is left out of the count.
    const std::size_t sent = bytesToType(screen, frame, terminal, GetParam().count);
    EXPECT_LE(sent, 2 * GetParam().count);
}

// The limit is an average because single characters may cost far more. On row 7 the 80th also
// moves the cursor to row 8, 7 bytes in all. On the bottom row the 81st scrolls: at 112 bytes, as
// in SCROLLED_FOR_R, the total is 80 + 112 + 79 = 271, under the limit of 320.
INSTANTIATE_TEST_SUITE_P(Entries, Typing,
                         ::testing::Values(TypingCase{"line_of_copy", 7, 1, SCREEN_COLUMNS},
                                           TypingCase{"longest_entry", 15, 2, LINE_LIMIT},
                                           TypingCase{"copy_down_the_bottom_row", SCROLL_ROWS, 1,
                                                      2 * std::size_t{SCREEN_COLUMNS}}),
                         [](const ::testing::TestParamInfo<TypingCase>& case_info) {
                             return std::string(case_info.param.name);
                         });

TEST(Renderer, FirstFrameForcesCursorStateAndInvalidateRedrawsAll) {
    Screen screen;
    TerminalFrame frame;
    std::string first;
    renderFrame(screen, frame, first);
    EXPECT_EQ(count(first, "\x1b[0 q"), 1u);
    EXPECT_EQ(count(first, "\x1b[?25h"), 1u);
    // Counting the bare letter works only because the screen is blank; an H in the text would
    // count as well.
    EXPECT_EQ(count(first, "H"), 26u);  // one move per row, one for the cursor
    // A frame that leaves another rendition, cursor shape and place, and a hidden cursor: none of
    // it survives the invalidation.
    entryTypedAfterInverse(screen);
    screen.cursor_visible = false;
    std::string changed;
    renderFrame(screen, frame, changed);
    invalidateFrame(frame);
    std::string again;
    renderFrame(screen, frame, again);
    TerminalFrame fresh;
    std::string on_a_fresh_terminal;
    renderFrame(screen, fresh, on_a_fresh_terminal);
    // An invalidated frame must behave exactly like a new one, down to the order of the bytes.
    EXPECT_EQ(again, on_a_fresh_terminal);
}

TEST(Renderer, TwentyFourRowTerminalNeverGetsRow25) {
    Screen screen;
    setText(screen, 25, 1, "bottom");
    screen.row = 25;
    screen.column = 3;
    TerminalFrame frame;
    frame.rows = SCROLL_ROWS;
    std::string out;
    renderFrame(screen, frame, out);
    EXPECT_EQ(out.find("\x1b[25;"), std::string::npos);
    EXPECT_EQ(out.find("bottom"), std::string::npos);
    // The cursor on row 25 is shown on the last row the terminal has, in its own column.
    EXPECT_NE(out.find("\x1b[24;3H"), std::string::npos);
}

TEST(Renderer, FullRedrawOfMostlyBlankScreenIsSmall) {
    Screen screen;
    for (int row = 1; row <= 5; ++row) {
        setText(screen, row * 2, 1, lineText(row));
    }
    TerminalFrame frame;
    std::string out;
    renderFrame(screen, frame, out);
    // Room for all 2000 cells at one byte each, 166 bytes for a move to each row (9 of 6 bytes, 16
    // of 7), and 27 for the rendition and the cursor's place, shape and visibility: 2193.
    EXPECT_LT(out.size(), 2200u);
    AnsiEmulator terminal(SCREEN_ROWS);
    EXPECT_TRUE(showsAfter(terminal, out, screen));
}

TEST(Renderer, ScrollOfOneRowCostsFarLessThanARedraw) {
    Screen screen;
    for (int row = 1; row <= SCROLL_ROWS; ++row) {
        setText(screen, row, 1, lineText(row));
    }
    TerminalFrame frame;
    std::string full;
    renderFrame(screen, frame, full);
    AnsiEmulator terminal(SCREEN_ROWS);
    ASSERT_TRUE(showsAfter(terminal, full, screen));
    scrollModel(screen, 1);
    setText(screen, SCROLL_ROWS, 1, lineText(25));
    std::string scrolled;
    renderFrame(screen, frame, scrolled);
    EXPECT_TRUE(showsAfter(terminal, scrolled, screen));
    EXPECT_LT(scrolled.size() * 10, full.size());
    // rfind from position 0 tests for a prefix: set the region, go to its last row, scroll by a
    // line feed, then give up the region before any row is drawn.
    EXPECT_EQ(scrolled.rfind("\x1b[1;24r\x1b[24;1H\n\x1b[r", 0), 0u);
}

TEST(Renderer, ScrollIsNotUsedWhenTheDiffIsCheaper) {
    Screen screen;
    setText(screen, 3, 1, "x");
    TerminalFrame frame;
    frame.rows = SCREEN_ROWS;
    std::string out;
    renderFrame(screen, frame, out);
    // A blank screen scrolled: only the one cell changes, far cheaper than a scroll.
    scrollModel(screen, 1);
    out.clear();
    renderFrame(screen, frame, out);
    // These are 20 bytes, while the scroll sequence alone takes 25 before row 24 is drawn.
    EXPECT_EQ(out, "\x1b[2;1Hx\x1b[3;1H \x1b[1;1H");
    // The scroll counts as done although it was sent as loose cells; otherwise the next frame
    // would still find it open.
    EXPECT_EQ(frame.scroll_count, 1u);
}

TEST(ScreenAsText, TrailingBlanksOfEveryKindAreRemoved) {
    Screen screen;
    setText(screen, 1, 1, "AB");
    // Between letters this code stays as a blank, while the 0xFF and 0x00 after "C" are cut off
    // together with the spaces that follow.
    screen.at(1, 3).code = 0x00;
    screen.at(1, 4).code = 'C';
    screen.at(1, 5).code = 0xFF;
    screen.at(1, 6).code = 0x00;
    screen.at(2, 1).code = 0x01;
    screen.at(2, 2).code = 0xFF;
    screen.at(2, 3).code = 0x82;
    screen.at(25, 80).code = 'z';
    std::string expected = "AB C\n☺ é\n";
    // Rows 3 to 24 are empty but still give a line each, 22 in all. In row 25 the 79 blanks stay
    // because a letter follows them.
    for (int row = 3; row < 25; ++row) {
        expected += '\n';
    }
    expected += std::string(79, ' ') + "z\n";
    EXPECT_EQ(screenAsText(screen), expected);
}

}  // namespace
}  // namespace copyspeed
