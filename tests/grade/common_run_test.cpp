#include "grade/common_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <tuple>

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
        // A character the indexed text lacks ends every run at once.
        {"character_the_text_lacks", "PARIS", "PA#RIS", 3},
        {"only_characters_the_text_lacks", "PARIS", "#+#", 0},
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

// The longest run of `other` that stands in `indexed`, from every pair of places.
std::int32_t bruteForceRun(std::string_view indexed, std::string_view other) {
    std::size_t best = 0;
    for (std::size_t i = 0; i < other.size(); ++i) {
        for (std::size_t j = 0; j < indexed.size(); ++j) {
            std::size_t k = 0;
            while (i + k < other.size() && j + k < indexed.size() &&
                   other[i + k] == indexed[j + k]) {
                ++k;
            }
            best = std::max(best, k);
        }
    }
    return static_cast<std::int32_t>(best);
}

// The longest run as bruteForceRun finds it, at its first place in `indexed`.
SharedRun bruteForceFirstRun(std::string_view indexed, std::string_view other) {
    const auto length = static_cast<std::size_t>(bruteForceRun(indexed, other));
    if (length == 0) {
        return {};
    }
    for (std::size_t from = 0;; ++from) {
        if (other.find(indexed.substr(from, length)) != std::string_view::npos) {
            return {from, length, static_cast<std::int32_t>(length)};
        }
    }
}

// Texts of many distinct characters, so that the states of short runs have transitions on most
// of them (the rows of the direct table) and those of long runs a few (the lists), and some of
// the other texts' characters stand nowhere in the indexed text.
TEST(CommonRunTest, ManyCharactersAgreeWithTheBruteForceRun) {
    constexpr std::string_view INDEXED = "ETAOINSHRDLUCMFWYPGBVKXQJZ0123456789";
    constexpr std::string_view OTHER = "ETAOINSHRDLUCMFWYPGBVKXQJZ0123456789.,?/";
    const CharacterWeights ones = allWeighing(1);
    std::mt19937 random(20270102);
    std::uniform_int_distribution<std::size_t> size(0, 600);
    std::uniform_int_distribution<std::size_t> letters(1, INDEXED.size());
    for (int round = 0; round < 80; ++round) {
        // Few letters give long shared runs, many give busy states.
        const std::string_view alphabet = INDEXED.substr(0, letters(random));
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
        std::uniform_int_distribution<std::size_t> pick_other(0, OTHER.size() - 1);
        std::string indexed(size(random), ' ');
        for (char& c : indexed) {
            c = alphabet[pick(random)];
        }
        // A piece of the indexed text with some characters changed, some from beyond it.
        const std::size_t from = indexed.empty() ? 0 : random() % indexed.size();
        std::string other = indexed.substr(from);
        for (char& c : other) {
            if (random() % 8 == 0) {
                c = random() % 2 == 0 ? alphabet[pick(random)] : OTHER[pick_other(random)];
            }
        }
        const CommonRunIndex index(indexed);
        ASSERT_EQ(index.heaviestRun(other, ones), bruteForceRun(indexed, other))
            << "indexed '" << indexed << "' other '" << other << "'";
        const SharedRun placed = index.firstHeaviestRun(other, ones);
        const SharedRun expected = bruteForceFirstRun(indexed, other);
        ASSERT_EQ(std::tie(placed.from, placed.length, placed.weight),
                  std::tie(expected.from, expected.length, expected.weight))
            << "indexed '" << indexed << "' other '" << other << "'";
    }
}

}  // namespace
}  // namespace copyspeed
