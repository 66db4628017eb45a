#include "grade/edit_distance.hpp"
#include "grade/stripes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace copyspeed {
namespace {

TEST(EditDistanceTest, KnownDistances) {
    const std::string sixty_four(64, 'E');
    const std::string long_text = std::string(100, 'A') + "PARIS" + std::string(100, 'B');
    const std::string thousand(1000, 'E');
    std::string spread_errors = thousand;
    spread_errors[10] = 'T';
    spread_errors[500] = 'T';
    spread_errors[999] = 'T';
    // 300 letters with no period, and 150 characters that are none of them.
    std::string stretch;
    for (std::uint32_t state = 1; stretch.size() < 300;) {
        state = (state * 1103515245U) + 12345U;
        stretch += static_cast<char>('A' + ((state >> 16U) % 26));
    }
    const std::string moved(150, '#');
    const struct {
        const char* name;
        std::string text;
        std::string target;
        std::size_t distance;
    } cases[] = {
        {"both_empty", "", "", 0},
        {"empty_text", "", "PARIS", 5},
        {"empty_target", "PARIS", "", 5},
        {"equal", "PARIS", "PARIS", 0},
        {"one_replaced", "PARIS", "PAROS", 1},
        {"one_inserted", "PARS", "PARIS", 1},
        {"one_deleted", "PARIIS", "PARIS", 1},
        {"classic", "KITTEN", "SITTING", 3},
        {"reversed_classic", "SITTING", "KITTEN", 3},
        {"nothing_in_common", "ABC", "XYZW", 4},
        {"swapped_pair", "AB", "BA", 2},
        // Targets of exactly one block, just over it, and of several blocks.
        {"one_full_block", sixty_four, sixty_four, 0},
        {"one_full_block_one_short", sixty_four.substr(1), sixty_four, 1},
        {"just_over_a_block", sixty_four + "T", sixty_four + "E", 1},
        {"block_against_nothing", "", sixty_four + "T", 65},
        {"long_target_short_text", "PARIS", long_text, 200},
        {"long_text_short_target", long_text, "PARIS", 200},
        {"long_one_replaced_in_the_middle", std::string(100, 'A') + "PAROS" + std::string(100, 'B'),
         long_text, 1},
        {"bytes_above_ascii", "\x82\xFF", "\xFF\x82\xFF", 1},
        // Long texts of equal length: a few errors far apart, and more errors than the narrow
        // band of the first try holds, so that the band must widen.
        {"few_errors_in_a_long_text", spread_errors, thousand, 3},
        {"distance_beyond_the_first_band", std::string(100, 'T') + thousand.substr(100), thousand,
         100},
        {"every_character_wrong", std::string(1000, 'T'), thousand, 1000},
        // The best way shifts by 150 characters, far off the diagonal: 150 deleted at the
        // front, 150 inserted at the end.
        {"stretch_moved_from_the_front_to_the_end", moved + stretch, stretch + moved, 300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditDistanceTo(c.target).from(c.text), c.distance) << c.name;
    }
}

TEST(EditDistanceTest, OneTargetForManyTexts) {
    const EditDistanceTo distance("CQ CQ DE DL1ABC");
    EXPECT_EQ(distance.from("CQ CQ DE DL1ABC"), 0U);
    EXPECT_EQ(distance.from("CQ CQ DE DL1ABD"), 1U);
    EXPECT_EQ(distance.from(""), 15U);
    EXPECT_EQ(distance.from("CQ CQ DE DL1ABC"), 0U);
}

// The table of the distances between all prefixes, two rows at a time.
std::size_t plainDistance(std::string_view from, std::string_view to) {
    std::vector<std::size_t> above(to.size() + 1);
    std::vector<std::size_t> row(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j) {
        above[j] = j;
    }
    for (std::size_t i = 1; i <= from.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t replace = above[j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
            row[j] = std::min({replace, above[j] + 1, row[j - 1] + 1});
        }
        std::swap(above, row);
    }
    return above[to.size()];
}

std::string randomText(std::mt19937& random, std::size_t size, std::string_view alphabet) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(size, ' ');
    for (char& c : text) {
        c = alphabet[pick(random)];
    }
    return text;
}

// The text with about `percent` in a hundred characters replaced, dropped or doubled.
std::string withErrors(std::mt19937& random, std::string_view text, int percent,
                       std::string_view alphabet) {
    std::uniform_int_distribution<int> roll(0, 299);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string out;
    for (const char c : text) {
        const int r = roll(random);
        if (r < percent) {
            continue;
        }
        out += r < 2 * percent ? alphabet[pick(random)] : c;
        if (r >= 2 * percent && r < 3 * percent) {
            out += c;
        }
    }
    return out;
}

// Long texts, whose distances lie beyond the diagonals' limit: the first band's pass, the one
// exact pass with the bound it returns, targets of one to many blocks, unrelated texts and
// copies with many errors, on small and large alphabets.
TEST(EditDistanceTest, LongTextsAgreeWithThePlainTable) {
    constexpr std::string_view SMALL = "ETA";
    constexpr std::string_view LARGE = "ETAOINSHRDLUCMFWYPGBVKXQJZ0123456789.,?/";
    std::mt19937 random(20270102);
    std::uniform_int_distribution<std::size_t> size(1, 900);
    std::uniform_int_distribution<int> percent(10, 90);
    for (int round = 0; round < 60; ++round) {
        const std::string_view alphabet = round % 2 == 0 ? SMALL : LARGE;
        const std::string target = randomText(random, size(random), alphabet);
        const EditDistanceTo distance(target);
        const std::string texts[] = {
            randomText(random, size(random), alphabet),
            withErrors(random, target, percent(random), alphabet),
            withErrors(random, target.substr(target.size() / 3), percent(random), alphabet),
        };
        for (const std::string& text : texts) {
            const std::size_t expected = plainDistance(text, target);
            ASSERT_EQ(distance.from(text), expected)
                << "text '" << text << "' target '" << target << "'";
            // The band passes alone, where the first band's bound is the band of the next.
            ASSERT_EQ(distance.from(text, nullptr), expected)
                << "one at a time, text '" << text << "' target '" << target << "'";
        }
    }
}

// The whole table in stripes, with every kernel this machine runs (the instruction sets' and the
// portable ones of 2, 4 and 8 lanes), against the blocks one at a time and the plain table:
// targets of less than a stripe, of one, of several and a last stripe not full, a last block
// full or not; texts unrelated, with many errors, and of one character.
TEST(EditDistanceTest, EveryStripeKernelAgrees) {
    constexpr std::string_view ALPHABET = "ETAOINSHRDLUCMFWYPGBVKXQJZ0123456789.,?/";
    std::mt19937 random(20270103);
    const std::size_t target_sizes[] = {65, 128, 256, 511, 512, 513, 700, 1024, 1500, 2100};
    std::vector<StripeKernel> kernels;
    std::vector<std::string> names;
    for (const std::span<const StripeKernel> set : {stripeKernels(), portableStripeKernels()}) {
        for (const StripeKernel& kernel : set) {
            kernels.push_back(kernel);
            names.emplace_back(kernel.name);
        }
    }
    RecordProperty("kernels", ::testing::PrintToString(names));
    for (const std::size_t target_size : target_sizes) {
        const std::string target = randomText(random, target_size, ALPHABET);
        const EditDistanceTo distance(target);
        const std::string texts[] = {
            randomText(random, target_size, ALPHABET),
            randomText(random, target_size / 3, ALPHABET),
            withErrors(random, target, 60, ALPHABET),
            target.substr(target_size / 2) + randomText(random, target_size / 2, ALPHABET),
            "E",
        };
        for (const std::string& text : texts) {
            const std::size_t expected = plainDistance(text, target);
            ASSERT_EQ(distance.from(text, nullptr), expected) << "one at a time, " << target_size;
            for (const StripeKernel& kernel : kernels) {
                ASSERT_EQ(distance.from(text, &kernel), expected)
                    << kernel.name << ", target of " << target_size << ", text '" << text << "'";
            }
        }
    }
}

}  // namespace
}  // namespace copyspeed
