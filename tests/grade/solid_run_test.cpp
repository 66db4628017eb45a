#include "grade/solid_run.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "grade/compared_text.hpp"

namespace copyspeed {
namespace {

TEST(SolidRunTest, PlacesWorkedByHand) {
    const struct {
        const char* name;
        std::string_view copy;
        std::string_view sent;
        SolidRun run;
    } cases[] = {
        {"whole", "PARIS", "PARIS", {0, 5, 5}},
        {"after_a_replacement", "PARXSPARIS", "PARISPARIS", {4, 6, 6}},
        {"digits_weigh_more_than_a_longer_run", "ABCDEX12/3", "ABCDE12/3", {5, 4, 8}},
        // Two runs weigh as much: the first in the sent text, wherever the copy has it.
        {"first_of_equal_runs_in_the_sent_text", "XYZABC", "ABCXYZ", {0, 3, 3}},
        {"nothing_in_common", "TT", "EEEE", {0, 0, 0}},
        // The sent text may hold characters that weigh nothing; no copy does.
        {"weightless_sent_characters", "ABCD", "AB#ABC-D", {3, 3, 3}},
        {"latest_run_weighs_most", "EEETT1", "EEE TT1", {4, 3, 4}},
        {"empty_copy", "", "ABC", {0, 0, 0}},
        {"empty_sent_text", "ABC", "", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(solidRun(c.copy, CommonRunIndex(c.sent), solidWeights()), c.run) << c.name;
    }
}

std::int64_t weightOf(std::string_view run) {
    std::int64_t weight = 0;
    for (const char c : run) {
        weight += solidWeights().at(static_cast<std::uint8_t>(c));
    }
    return weight;
}

// Every run of the sent text that the copy holds, weighed: the heaviest, the first of them to
// start, the longest from there.
SolidRun plainSolidRun(std::string_view copy, std::string_view sent) {
    SolidRun best;
    for (std::size_t from = 0; from < sent.size(); ++from) {
        for (std::size_t length = 1; from + length <= sent.size(); ++length) {
            const std::string_view run = sent.substr(from, length);
            if (copy.find(run) == std::string_view::npos) {
                break;
            }
            const std::int64_t weight = weightOf(run);
            if (best.length == 0 || weight > best.weight ||
                (weight == best.weight && from == best.from)) {
                best = {from, length, weight};
            }
        }
    }
    return best;
}

TEST(SolidRunPropertyTest, AgreesWithEveryRunWeighed) {
    std::mt19937 random(7);
    // The copy's characters all weigh something, as a legal copy's do; the sent text's need not.
    constexpr std::string_view ALPHABET = "EET1.-#";
    constexpr std::string_view COPY_ALPHABET = "EET1.";
    for (int round = 0; round < 4000; ++round) {
        std::uniform_int_distribution<std::size_t> size(0, round < 3000 ? 10 : 60);
        std::uniform_int_distribution<std::size_t> pick(0, ALPHABET.size() - 1);
        std::uniform_int_distribution<std::size_t> pick_copy(0, COPY_ALPHABET.size() - 1);
        std::string copy(size(random), ' ');
        std::string sent(size(random), ' ');
        for (char& c : copy) {
            c = COPY_ALPHABET[pick_copy(random)];
        }
        for (char& c : sent) {
            c = ALPHABET[pick(random)];
        }
        ASSERT_EQ(solidRun(copy, CommonRunIndex(sent), solidWeights()), plainSolidRun(copy, sent))
            << "copy '" << copy << "' sent '" << sent << "'";
    }
}

}  // namespace
}  // namespace copyspeed
