/*
 * Checks the questions that set up a measurement and the menu answer. Each test queues typed text
 * as bursts on a scripted terminal, calls one question and compares the value returned. Where a
 * bad answer is asked again, the bursts left over or the captured frames show how often the
 * question came up. Numbers too large for their type must end the program with an error on the
 * screen.
 */
#include "flow/settings_screens.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_terminal.hpp"

namespace copyspeed {
namespace {

using test_support::rowString;
using test_support::ScriptedTerminal;

struct SettingsTest : ::testing::Test {
    ScriptedTerminal terminal;
    // Must stay below the terminal: members are constructed in order of declaration, and the
    // console is built on it.
    TextConsole console{terminal};
};

// Halves round to the even integer, so 0.5 becomes 0 and 1.5 becomes 2. An answer that comes to 0,
// like an empty or non-numeric one, gives 50, while negative values are kept.
TEST_F(SettingsTest, BitsPerWordEntries) {
    const struct {
        const char* typed;
        std::int16_t bits_per_word;
    } cases[] = {
        {"\r", 50},   {"0\r", 50},        {"0.4\r", 50},        {"0.5\r", 50},
        {"0.6\r", 1}, {"-3\r", -3},       {"60\r", 60},         {"abc\r", 50},
        {"1.5\r", 2}, {"32767\r", 32767}, {"-32768\r", -32768},
    };
    for (const auto& c : cases) {
        terminal.type(c.typed);
        EXPECT_EQ(askBitsPerWord(console), c.bits_per_word) << c.typed;
    }
}

TEST_F(SettingsTest, BitsPerWordOutsideSixteenBitsIsAFatalOverflow) {
    // The range applies after rounding: 32767.5 goes to 32768 and -32768.6 to -32769, both just
    // outside.
    for (const char* typed : {"32767.5\r", "-32768.6\r", "1e10\r"}) {
        ScriptedTerminal t;
        TextConsole c(t);
        t.type(typed);
        EXPECT_THROW(askBitsPerWord(c), ProgramEnd) << typed;
        EXPECT_EQ(rowString(c.screen(), 17), "Error 6 at pgm-ctr: 1201") << typed;
    }
}

// The range is tested on the rounded value: 100.5 becomes 100 and passes, 4.5 becomes 4 and is
// refused. The last case has five refused answers and then 20, so six askings.
TEST_F(SettingsTest, KeyerSpeedIsAskedAgainUntilFiveToHundred) {
    const struct {
        const char* typed;
        std::int16_t keyer_speed;
        std::size_t screens;
    } cases[] = {
        {"5\r", 5, 1},
        {"100\r", 100, 1},
        {"5.5\r", 6, 1},
        {"100.5\r", 100, 1},
        {"4.5\r4\r101\r\rabc\r20\r", 20, 6},
    };
    for (const auto& c : cases) {
        ScriptedTerminal t;
        TextConsole console2(t);
        for (const std::string_view typed = c.typed; const char ch : typed) {
            // One character a burst, so an asking can yield several frames.
            t.type(std::string(1, ch));
        }
        EXPECT_EQ(askKeyerSpeed(console2), c.keyer_speed) << c.typed;
        EXPECT_EQ(t.burstsLeft(), 0U) << c.typed;
        std::size_t speed_screens = 0;
        for (const Screen& frame : t.frames()) {
            // The cursor column picks out one frame for each asking, leaving out those with part
            // of an answer typed.
            speed_screens += rowString(frame, 13) == "This must be an integer from 5 thru 100." &&
                             frame.column == 2;
        }
        EXPECT_EQ(speed_screens, c.screens) << c.typed;
    }
}

// Limits hold in single precision: 1.90000001 rounds to the same float as 1.9 and passes,
// 1.9000001 rounds to the next one up and is refused. An empty answer has no default here.
TEST_F(SettingsTest, RatioIsAskedUntilAccepted) {
    const struct {
        const char* typed;
        float ratio;
    } cases[] = {
        {"0.1\r", 0.1F},
        {"1.9\r", 1.9F},
        {"1\r", 1.0F},
        {"1.90000001\r", 1.9F},
        {"1.9000001\r0.0999999\r-1\r0\r\r.5\r", 0.5F},
    };
    for (const auto& c : cases) {
        ScriptedTerminal t;
        TextConsole console2(t);
        for (const std::string_view typed = c.typed; const char ch : typed) {
            t.type(std::string(1, ch));
        }
        EXPECT_EQ(askSpeedRatio(console2), c.ratio) << c.typed;
        EXPECT_EQ(t.burstsLeft(), 0U) << c.typed;
    }
}

TEST_F(SettingsTest, RatioBeyondSinglePrecisionIsAFatalOverflow) {
    // The largest float is about 3.4e38, so both signs overflow.
    for (const char* typed : {"1e39\r", "-1e39\r"}) {
        ScriptedTerminal t;
        TextConsole c(t);
        t.type(typed);
        EXPECT_THROW(askSpeedRatio(c), ProgramEnd) << typed;
        EXPECT_EQ(rowString(c.screen(), 21), "Error 6 at pgm-ctr: 1203") << typed;
    }
}

TEST_F(SettingsTest, EffectiveSpeedIsTheProductRoundedOnce) {
    terminal.type(".96666667\r");
    // The float nearest .96666667 times 60 is 58 + 2^-19, halfway between two floats, and the tie
    // goes to the even one, 58.
    EXPECT_EQ(measurementSettings(50, 60, askSpeedRatio(console)).effective_speed, 58.0F);
}

// Leading spaces are ignored but a trailing one spoils EXIT, and only all capitals or all small
// letters count. A refused answer brings the menu up again.
TEST_F(SettingsTest, MenuAnswers) {
    const struct {
        const char* typed;
        MenuChoice choice;
        std::size_t menus;
    } cases[] = {
        {"\r", MenuChoice::calculate, 1},       {"   \r", MenuChoice::calculate, 1},
        {"EXIT\r", MenuChoice::exit, 1},        {"exit\r", MenuChoice::exit, 1},
        {" EXIT\r", MenuChoice::exit, 1},       {"EXIT \rexit\r", MenuChoice::exit, 2},
        {"Exit\r\r", MenuChoice::calculate, 2}, {"eXIT\rx\r\r", MenuChoice::calculate, 3},
    };
    for (const auto& c : cases) {
        ScriptedTerminal t;
        TextConsole console2(t);
        std::string typed = c.typed;
        for (std::size_t at = 0; at < typed.size();) {
            // Every typed string must end in a carriage return: without one, find gives npos, end
            // wraps to 0 and the loop never finishes.
            const std::size_t end = typed.find('\r', at) + 1;
            t.type(typed.substr(at, end - at));
            at = end;
        }
        EXPECT_EQ(askMenuChoice(console2), c.choice) << c.typed;
        // Each whole answer is one burst, so here frames and menus match one to one.
        EXPECT_EQ(t.frames().size(), c.menus) << c.typed;
    }
}

}  // namespace
}  // namespace copyspeed
