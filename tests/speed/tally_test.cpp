/*
 * Checks how a copy is counted in bits, words and characters, first for whole copies, then
 * character by character against Morse code, and last where the 16-bit bit count runs over.
 * tallyCopy returns either a tally or the place of the overflow, and the tests compare the whole
 * variant, so the kind of result is checked along with its contents.
 */
#include "speed/tally.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <variant>

namespace copyspeed {
namespace {

using TallyResult = std::variant<CopyTally, TallyOverflow>;

// PARIS is 14 + 8 + 10 + 6 + 8 = 46 bits, and the close of the copy adds 4 bits and one word,
// giving 50. Every blank also adds 4 bits and a word, even next to another blank, so two blanks
// alone make 12 bits and 3 words.
TEST(TallyTest, CopiesGiveTheirBitsWordsAndCharacters) {
    const struct {
        std::string copy;
        CopyTally tally;
    } cases[] = {
        {"PARIS", {50, 1, 5}},
        {"paris", {50, 1, 5}},
        {"PARIS PARIS", {100, 2, 10}},
        {"", {4, 1, 0}},
        {" ", {8, 2, 0}},
        {"  ", {12, 3, 0}},
        {std::string(2000, ' '), {8004, 2001, 0}},
        {"SOS", {34, 1, 3}},
        {"5", {16, 1, 2}},
        {"0", {26, 1, 2}},
        {",.?/", {80, 1, 8}},
        {"R2D2", {60, 1, 6}},
        {std::string(1489, '0'), {32762, 1, 2978}},
        {std::string(1489, ','), {32762, 1, 2978}},
    };
    for (const auto& c : cases) {
        // Some copies are thousands of characters long, so the message shows just the start.
        EXPECT_EQ(tallyCopy(c.copy), TallyResult{c.tally}) << c.copy.substr(0, 20);
    }
}

// Each character's bits are its Morse duration (dot 1, dash 3, gap inside it 1) and the 3-unit
// gap after it; letters weigh 1, digits and marks 2.
TEST(TallyTest, WeightsFollowMorseTiming) {
    const struct {
        char character;
        const char* morse;
    } alphabet[] = {
        {'a', ".-"},    {'b', "-..."},   {'c', "-.-."},   {'d', "-.."},    {'e', "."},
        {'f', "..-."},  {'g', "--."},    {'h', "...."},   {'i', ".."},     {'j', ".---"},
        {'k', "-.-"},   {'l', ".-.."},   {'m', "--"},     {'n', "-."},     {'o', "---"},
        {'p', ".--."},  {'q', "--.-"},   {'r', ".-."},    {'s', "..."},    {'t', "-"},
        {'u', "..-"},   {'v', "...-"},   {'w', ".--"},    {'x', "-..-"},   {'y', "-.--"},
        {'z', "--.."},  {'0', "-----"},  {'1', ".----"},  {'2', "..---"},  {'3', "...--"},
        {'4', "....-"}, {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},
        {'9', "----."}, {'.', ".-.-.-"}, {',', "--..--"}, {'?', "..--.."}, {'/', "-..-."},
    };
    for (const auto& [character, morse] : alphabet) {
        const std::string elements = morse;
        // Starts with the 3-unit gap after the character and one unit for each gap inside it. For
        // 'a' that is 3 + 1, and its dot and dash bring it to 8.
        std::int16_t bits = 3 + static_cast<std::int16_t>(elements.size() - 1);
        for (const char element : elements) {
            bits = static_cast<std::int16_t>(bits + (element == '.' ? 1 : 3));
        }
        const std::int16_t weight = std::isalpha(static_cast<unsigned char>(character)) ? 1 : 2;
        EXPECT_EQ(characterWeight(character), (CharacterWeight{bits, weight})) << character;
        // Digits and marks have no upper case and are simply checked twice.
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
        EXPECT_EQ(characterWeight(upper), (CharacterWeight{bits, weight})) << upper;
    }
    for (const char other : {'*', '-', ' ', '\0', '\x82'}) {
        // Printed as a number, since some of these characters cannot be displayed.
        EXPECT_EQ(characterWeight(other), CharacterWeight{}) << int(other);
    }
}

// A zero is 22 bits, so 1489 of them make 32758 and one more passes 32767. Adding a 't' (6 bits)
// reaches 32764, which still fits, but the next 4 bits do not: they come from the close of the
// copy or, when a blank follows, from that blank.
TEST(TallyTest, BitCountPastTheLimitNamesTheAdditionThatOverflowed) {
    const struct {
        std::string copy;
        FatalPlace place;
    } cases[] = {
        {std::string(1490, '0'), FatalPlace::tally_character_bits},
        {std::string(1489, '0') + "t", FatalPlace::tally_closing_bits},
        {std::string(1489, '0') + "t ", FatalPlace::tally_blank_bits},
        {std::string(1489, ',') + ".", FatalPlace::tally_character_bits},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tallyCopy(c.copy), TallyResult{TallyOverflow{c.place}}) << c.copy.size();
    }
}

}  // namespace
}  // namespace copyspeed
