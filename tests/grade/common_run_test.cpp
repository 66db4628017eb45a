/*
 * Builds a CommonRunIndex from one text and asks heaviestRun for the greatest total weight of a
 * run of consecutive characters that another text shares with it. The first test weighs every
 * character 1, so the answer is simply the run's length. The second weighs capitals 1, digits 2
 * and the rest 0, so that the heaviest run need not be the longest.
 */
#include "grade/common_run.hpp"

#include <gtest/gtest.h>

#include <string>

namespace copyspeed {
namespace {

CharacterWeights allWeighing(std::int32_t weight) {
    CharacterWeights weights{};
    // The table is indexed by byte value, so bytes above ASCII get the weight too: "\x82\xFF\x82"
    // and "\xFF\x82\x82" share "\xFF\x82", which counts 2.
    weights.fill(weight);
    return weights;
}

TEST(CommonRunTest, LongestRun) {
    const CharacterWeights ones = allWeighing(1);
    const struct {
        const char* name;
        std::string indexed;
        std::string other;
        std::int32_t length;
    } cases[] = {
        {"empty_other", "PARIS", "", 0},
        {"empty_indexed", "", "AB", 0},
        {"both_empty", "", "", 0},
        {"same", "PARIS", "PARIS", 5},
        {"nothing_shared", "ABC", "XYZ", 0},
        {"broken_and_resumed", "PARIS", "PAXRIS", 3},
        {"run_moves_to_a_later_place", "ABCXBCD", "ABCD", 3},
        {"repeats", "AAAA", "AAAAAA", 4},
        {"run_at_the_last_character", "XYZPARIS", "QPARIS", 5},
        {"run_at_the_first_character", "PARISXYZ", "PARISQ", 5},
        // After a mismatch the run goes on from the longest suffix that stands in the text.
        {"suffix_after_a_mismatch", "ABCABD", "ABCABCABD", 6},
        {"other_longer_than_indexed", "CAB", "ABCABCABCAB", 3},
        {"bytes_above_ascii", "\x82\xFF\x82", "\xFF\x82\x82", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonRunIndex(c.indexed).heaviestRun(c.other, ones), c.length) << c.name;
    }
}

TEST(CommonRunTest, HeaviestRunByWeight) {
    // Starts at 0 everywhere, so that '#' and '+' stay weightless. In the first case below ABCDE
    // weighs 5 and 123 weighs 6, hence 6.
    CharacterWeights weights{};
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        weights.at(static_cast<std::uint8_t>(letter)) = 1;
    }
    for (char digit = '0'; digit <= '9'; ++digit) {
        weights.at(static_cast<std::uint8_t>(digit)) = 2;
    }
    const struct {
        const char* name;
        std::string indexed;
        std::string other;
        std::int32_t weight;
    } cases[] = {
        // The shorter run of digits outweighs the longer one of letters.
        {"shorter_but_heavier", "ABCDE#123", "ABCDE+123", 6},
        // Characters of weight 0 join a run without adding to it.
        {"weightless_inside", "AB##CD", "AB##CD", 4},
        {"only_weightless", "##", "##", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonRunIndex(c.indexed).heaviestRun(c.other, weights), c.weight) << c.name;
    }
}

}  // namespace
}  // namespace copyspeed
