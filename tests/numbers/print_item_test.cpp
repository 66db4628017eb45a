/*
 * Joins text, number and picture items into lines and compares the whole line.
 */
#include "numbers/print_item.hpp"

#include <gtest/gtest.h>

namespace copyspeed {
namespace {

// A number brings its own sign place and trailing blank, which is why 5 stands between two blanks.
// 100 overruns the two places of ## and is marked with %.
TEST(PrintItemTest, LineTextJoinsTheItemsAsTheFormatsWriteThem) {
    EXPECT_EQ(lineText({}), "");
    EXPECT_EQ(lineText({textItem("The "), numberItem(5), textItem("th character is illegal.")}),
              "The  5 th character is illegal.");
    EXPECT_EQ(lineText({textItem("x ="), numberItem(-0.25), textItem("y")}), "x =-.25 y");
    EXPECT_EQ(
        lineText({pictureItem("Actual Speed   (## bits/word)                     WPM = ###.###",
                              {50, 12.3456})}),
        "Actual Speed   (50 bits/word)                     WPM =  12.346");
    EXPECT_EQ(lineText({pictureItem("a ## b", {100}), textItem("!")}), "a %100 b!");
}

}  // namespace
}  // namespace copyspeed
