/*
 * Checks what a text is reduced to before it is compared, and what each character then counts.
 * comparedCharacters drops blanks and tabs and turns a to z into capitals, leaving other bytes
 * alone. solidWeights is a table looked up by byte value.
 */
#include "grade/compared_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace copyspeed {
namespace {

TEST(ComparedTextTest, WhatIsCompared) {
    const struct {
        const char* name;
        std::string text;
        std::string compared;
    } cases[] = {
        {"empty", "", ""},
        {"letters_folded", "cq de Dl1abc", "CQDEDL1ABC"},
        {"every_letter", "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"blanks_and_tabs_dropped", "\t A  B\t\tC ", "ABC"},
        {"only_blanks", "   \t ", ""},
        // The neighbours of the letters and every other code stand as they are.
        {"not_letters", "@[`{.,?/09", "@[`{.,?/09"},
        {"other_controls_kept", "a\vz\x7Fq\x1Bx", "A\vZ\x7FQ\x1BX"},
        {"code_page_letters_kept", "caf\x82 \x81t", "CAF\x82\x81T"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(comparedCharacters(c.text), c.compared) << c.name;
    }
}

TEST(ComparedTextTest, WeightsAsTheApparentSpeedCountsThem) {
    const struct {
        char character;
        std::int32_t weight;
    } cases[] = {
        {'A', 1}, {'Z', 1}, {'Q', 1}, {'0', 2}, {'9', 2},    {'.', 2},    {',', 2},    {'?', 2},
        {'/', 2}, {'@', 0}, {'-', 0}, {'*', 0}, {'\x82', 0}, {'\x09', 0}, {'\x00', 0},
    };
    for (const auto& c : cases) {
        // A plain char may be signed, and '\x82' would then become a huge index for which at()
        // throws; the cast makes it 130.
        EXPECT_EQ(solidWeights().at(static_cast<std::uint8_t>(c.character)), c.weight)
            << static_cast<int>(c.character);
    }
}

}  // namespace
}  // namespace copyspeed
