/*
 * Checks the results screen row by row for given tallies and settings. A helper queues the key
 * press, shows the screen once on a scripted terminal and returns the rows of the captured frame.
 * The expected rows come from a stored screen or from a builder that fills in the figures already
 * formatted, so spacing, exponents and overflow marks are compared literally.
 */
#include "flow/results_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/expected_screens.hpp"
#include "tests/support/scripted_terminal.hpp"

namespace copyspeed {
namespace {

using test_support::screenRows;
using test_support::ScriptedTerminal;

// The results screen as the copy check leaves it for a legal copy.
std::vector<std::string> resultsScreen(const CopyTally& tally,
                                       const MeasurementSettings& settings) {
    ScriptedTerminal terminal;
    TextConsole console(terminal);
    console.clearScreen();
    // The results must leave this line standing, since the expected rows include it.
    writeLineAt(console, 9, 1, "All input is legal.");
    terminal.type("\r");
    showResultsScreen(console, tally, settings, computeSpeedFigures(tally, settings));
    EXPECT_EQ(terminal.frames().size(), 1U);
    EXPECT_EQ(console.screen().row, 22);
    // The size check above does not stop the test, so an empty list must not be indexed here.
    return terminal.frames().empty() ? std::vector<std::string>{}
                                     : screenRows(terminal.frames()[0]);
}

std::vector<std::string> rowsOf(const std::string& counts, const std::string& minutes,
                                const std::string& apparent, const std::string& actual,
                                const std::string& keyer) {
    // Indices count from 0 and screen rows from 1, so rows[8] is the line written at row 9. Rows
    // not set here must be blank.
    std::vector<std::string> rows(SCREEN_ROWS);
    rows[8] = "All input is legal.";
    rows[10] = counts;
    // The minutes bring their own sign place and trailing space, as in " .05 " or "-.6 ".
    rows[12] = "Time required to copy stated text =" + minutes + "  minutes.";
    rows[14] = "Apparent speed (5 char/word Punct numbers double) WPM = " + apparent;
    rows[16] = "Actual Speed   (" + actual;
    rows[18] = "Alt W Speed of Keyboard progam                    WPM = " + keyer;
    rows[20] = "Touch <CR> to proceed.";
    return rows;
}

TEST(ResultsScreenTest, ResultsScreens) {
    const std::string wpm = "                     WPM = ";
    EXPECT_EQ(resultsScreen({100, 2, 10}, measurementSettings(50, 20, 1.0F)),
              test_support::expectedScreen("paris_paris_results"));
    // 50 bits / (50 bits per word * 20 WPM) = .05 minutes, and 5 characters / 5 / .05 = 20 WPM.
    EXPECT_EQ(resultsScreen({50, 1, 5}, measurementSettings(50, 20, 1.0F)),
              rowsOf("Total bit count= 50  Total Word count= 1  Total character count= 5", " .05 ",
                     " 20.000", "50 bits/word)" + wpm + " 20.000", " 20"));
    EXPECT_EQ(resultsScreen({4, 1, 0}, measurementSettings(50, 20, 1.0F)),
              rowsOf("Total bit count= 4  Total Word count= 1  Total character count= 0", " .004 ",
                     "  0.000", "50 bits/word)" + wpm + " 20.000", " 20"));
    EXPECT_EQ(resultsScreen({100, 2, 10}, measurementSettings(50, 60, 0.96666667F)),
              rowsOf("Total bit count= 100  Total Word count= 2  Total character count= 10",
                     " 3.448276E-2 ", " 58.000", "50 bits/word)" + wpm + " 58.000", " 60"));
    // 8 / (32767 * 190) gives the exponent form. A number too wide for its field is printed whole
    // behind a percent sign.
    EXPECT_EQ(resultsScreen({8, 1, 1}, measurementSettings(32767, 100, 1.9F)),
              rowsOf("Total bit count= 8  Total Word count= 1  Total character count= 1",
                     " 1.28499E-6 ", "%155643.250", "%32767 bits/word)" + wpm + "190.000", "100"));
    EXPECT_EQ(resultsScreen({8, 2, 0}, measurementSettings(-5, 20, 1.0F)),
              rowsOf("Total bit count= 8  Total Word count= 2  Total character count= 0",
                     "-8.000001E-2 ", "  0.000", "-5 bits/word)" + wpm + " 20.000", " 20"));
    // A negative word length makes the time 60 / (-5 * 20) = -.6, hence an apparent speed of 1.2 /
    // -.6 = -2.
    EXPECT_EQ(resultsScreen({60, 1, 6}, measurementSettings(-5, 20, 1.0F)),
              rowsOf("Total bit count= 60  Total Word count= 1  Total character count= 6", "-.6 ",
                     " -2.000", "-5 bits/word)" + wpm + " 20.000", " 20"));
    // The minus sign takes a place too: -5 fits the two-character field, -50 does not.
    EXPECT_EQ(resultsScreen({60, 1, 6}, measurementSettings(-50, 20, 1.0F))[16],
              "Actual Speed   (%-50 bits/word)" + wpm + " 20.000");
}

}  // namespace
}  // namespace copyspeed
