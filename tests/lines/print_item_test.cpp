/*
 * Checks how print items become text: lineText writes a whole line, and itemTexts gives one item's
 * pieces or the fault that stops it. A number brings its own blanks, and a picture fills its #
 * fields from the values listed with it. The last test shows that an unwritable item makes
 * lineText throw.
 */
#include "lines/print_item.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace copyspeed {
namespace {

TEST(PrintItemTest, LineTextJoinsTheItemsAsTheFormatsWriteThem) {
    EXPECT_EQ(lineText({}), "");
    // One blank after "The" belongs to the text, the other is the number's place for a sign.
    EXPECT_EQ(lineText({textItem("The "), numberItem(5), textItem("th character is illegal.")}),
              "The  5 th character is illegal.");
    // The minus takes that place, and the zero before the point is dropped.
    EXPECT_EQ(lineText({textItem("x ="), numberItem(-0.25), textItem("y")}), "x =-.25 y");
    EXPECT_EQ(
        lineText({pictureItem("Actual Speed   (## bits/word)                     WPM = ###.###",
                              {50, 12.3456})}),
        "Actual Speed   (50 bits/word)                     WPM =  12.346");
    // 100 is too wide for ##, so it is written whole behind a percent sign.
    EXPECT_EQ(lineText({pictureItem("a ## b", {100}), textItem("!")}), "a %100 b!");
}

TEST(PrintItemTest, ItemTextsAreThePiecesOrTheFault) {
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        PrintItem item;
        std::vector<std::string> pieces;
        PrintFault fault;
    } cases[] = {
        {"text", textItem("PARIS "), {"PARIS "}, PrintFault::none},
        {"empty_text", textItem(""), {""}, PrintFault::none},
        {"number", numberItem(20), {" 20 "}, PrintFault::none},
        {"infinity", numberItem(-infinity), {}, PrintFault::not_finite},
        {"nan", numberItem(std::numeric_limits<double>::quiet_NaN()), {}, PrintFault::not_finite},
        {"picture", pictureItem("WPM = ###.#", {19.96}), {"WPM =  20.0"}, PrintFault::none},
        {"no_field", pictureItem("WPM", {20}), {}, PrintFault::no_field},
    };
    for (const auto& c : cases) {
        const ItemTexts texts = itemTexts(c.item);
        // An empty text still gives one piece, a faulty item none.
        EXPECT_EQ(texts.pieces, c.pieces) << c.name;
        EXPECT_EQ(texts.fault, c.fault) << c.name;
    }
}

TEST(PrintItemTest, ALineWithAnItemThatCannotBeWrittenHasNoText) {
    EXPECT_THROW(lineText({textItem("x"), pictureItem("none", {1})}), std::invalid_argument);
    EXPECT_THROW(lineText({numberItem(std::numeric_limits<double>::infinity())}),
                 std::invalid_argument);
}

}  // namespace
}  // namespace copyspeed
