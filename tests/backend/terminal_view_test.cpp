#include "backend/terminal_view.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/ansi_emulator.hpp"

namespace copyspeed {
namespace {

constexpr std::string_view CLEARED = "\x1b[0m\x1b[H\x1b[2J";
const std::string NOTICE = "copyspeed needs a terminal of at least 80 x 24 (this one is ";

// The lines of a notice or a cropped screen: after the clear, each line is a move to its row's
// start and its text. Nothing when the bytes are of any other form.
std::optional<std::map<int, std::string>> linesAfterClear(std::string_view out) {
    if (!out.starts_with(CLEARED)) {
        return std::nullopt;
    }
    std::map<int, std::string> lines;
    const std::string rest(out.substr(CLEARED.size()));
    const std::regex line("\x1b\\[(\\d+);1H([^\x1b]*)");
    std::size_t consumed = 0;
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), line);
         it != std::sregex_iterator(); ++it) {
        if (static_cast<std::size_t>(it->position()) != consumed) {
            return std::nullopt;
        }
        lines[std::stoi((*it)[1].str())] = (*it)[2].str();
        consumed += static_cast<std::size_t>(it->length());
    }
    if (consumed != rest.size()) {
        return std::nullopt;
    }
    return lines;
}

TEST(TerminalView, TheNoticeIsBrokenAtBlanksToFitTheTerminal) {
    struct Case {
        TerminalSize size;
        std::map<int, std::string> lines;
    };
    const Case cases[] = {
        {{24, 79}, {{1, NOTICE + "79 x 24). Please"}, {2, "enlarge it."}}},
        {{10, 40},
         {{1, "copyspeed needs a terminal of at least"},
          {2, "80 x 24 (this one is 40 x 10). Please"},
          {3, "enlarge it."}}},
        // A word longer than the row is cut at the row's end; rows past the last are not used.
        {{2, 6}, {{1, "copysp"}, {2, "eed"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.size.columns) + " x " + std::to_string(test.size.rows));
        TerminalView view;
        view.resize(test.size);
        EXPECT_FALSE(view.fits());
        std::string out;
        view.appendFrame(Screen{}, out);
        EXPECT_EQ(linesAfterClear(out), test.lines);
    }
}

TEST(TerminalView, TheNoticeIsShownOncePerSize) {
    TerminalView view;
    view.resize({20, 80});
    std::string out;
    view.appendFrame(Screen{}, out);
    ASSERT_TRUE(linesAfterClear(out));
    out.clear();
    view.appendFrame(Screen{}, out);
    EXPECT_EQ(out, "");
    view.resize({20, 80});
    view.appendFrame(Screen{}, out);
    EXPECT_EQ(linesAfterClear(out),
              (std::map<int, std::string>{{1, NOTICE + "80 x 20). Please"}, {2, "enlarge it."}}));
}

TEST(TerminalView, ATerminalThatFitsIsClearedOnceAfterEachResize) {
    Screen screen;
    screen.at(1, 1).code = 'A';
    screen.at(SCREEN_ROWS, 1).code = 'Z';
    for (const int rows : {SCROLL_ROWS, SCREEN_ROWS, 60}) {
        SCOPED_TRACE(rows);
        TerminalView view;
        view.resize({rows, SCREEN_COLUMNS + 20});
        EXPECT_TRUE(view.fits());
        std::string out;
        view.appendFrame(screen, out);
        // The clear, then a frame for the terminal's rows: a terminal of 24 rows shows no row 25.
        ASSERT_TRUE(out.starts_with("\x1b[0m\x1b[2J"));
        test_support::AnsiEmulator terminal(std::min(rows, SCREEN_ROWS));
        EXPECT_EQ(test_support::applyBytes(terminal, std::string_view(out).substr(8)),
                  std::nullopt);
        EXPECT_EQ(test_support::firstDifference(terminal, screen), std::nullopt);
        // Nothing changed, nothing sent; after a resize the whole screen again.
        out.clear();
        view.appendFrame(screen, out);
        EXPECT_EQ(out, "");
        view.resize({rows, SCREEN_COLUMNS});
        view.appendFrame(screen, out);
        EXPECT_TRUE(out.starts_with("\x1b[0m\x1b[2J"));
        EXPECT_NE(out.find('A'), std::string::npos);
    }
}

TEST(TerminalView, TheCroppedScreenIsWhatFitsAboveTheLastRow) {
    Screen screen;
    const std::string first = "Thirty-one characters go here.!";
    for (std::size_t i = 0; i < first.size(); ++i) {
        screen.at(1, static_cast<int>(i) + 1).code = static_cast<std::uint8_t>(first[i]);
    }
    screen.at(2, 3).code = 0x82;  // a code page glyph goes as UTF-8
    screen.at(2, 4).code = 0xFF;  // a trailing blank of another kind
    screen.at(4, 1).code = 'x';   // on the terminal's last row: left for the cursor
    TerminalView view;
    view.resize({4, 30});
    std::string out;
    view.appendCroppedScreen(screen, out);
    EXPECT_EQ(linesAfterClear(out),
              (std::map<int, std::string>{{1, first.substr(0, 30)}, {2, "  é"}, {3, ""}, {4, ""}}));
    EXPECT_TRUE(out.ends_with("\x1b[4;1H"));
}

TEST(TerminalView, TheWayOutLeavesTheCursorUnderTheLastRowThatShowsAnything) {
    struct Case {
        const char* name;
        int terminal_rows;
        std::vector<std::pair<int, std::uint8_t>> rows_shown;  // a row and a code in column 80
        std::string way_out;
    };
    const Case cases[] = {
        {"empty_screen", SCREEN_ROWS, {}, "\x1b[1;1H"},
        {"below_the_last_row", SCREEN_ROWS, {{3, 'x'}, {14, 'x'}}, "\x1b[15;1H"},
        // Every kind of blank shows nothing.
        {"blanks_of_every_kind",
         SCREEN_ROWS,
         {{14, 'x'}, {15, ' '}, {16, 0x00}, {17, 0xFF}},
         "\x1b[15;1H"},
        {"a_glyph_of_a_control_code", SCREEN_ROWS, {{20, 0x01}}, "\x1b[21;1H"},
        // On the terminal's last row: one line scrolled, in the terminal's colours.
        {"last_row_of_25", SCREEN_ROWS, {{25, 'x'}}, "\x1b[25;1H\x1b[0m\n"},
        {"row_24_of_24", SCROLL_ROWS, {{24, 'x'}}, "\x1b[24;1H\x1b[0m\n"},
        // Row 25 is not shown on 24 rows, so it does not count.
        {"row_25_unseen_on_24", SCROLL_ROWS, {{10, 'x'}, {25, 'x'}}, "\x1b[11;1H"},
        {"room_below_on_a_taller_terminal", 30, {{25, 'x'}}, "\x1b[26;1H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen;
        for (const auto& [row, code] : c.rows_shown) {
            screen.at(row, SCREEN_COLUMNS).code = code;
        }
        TerminalView view;
        view.resize({c.terminal_rows, SCREEN_COLUMNS});
        std::string frame;
        view.appendFrame(screen, frame);
        std::string out;
        view.appendWayOut(screen, out);
        EXPECT_EQ(out, c.way_out);
    }
}

}  // namespace
}  // namespace copyspeed
