#include "grade/alignment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "grade/edit_distance.hpp"

namespace copyspeed {
namespace {

// A script as one letter a step: '.' a match, then R, M and X as the view marks them.
std::string lettersOf(const std::vector<EditStep>& steps) {
    std::string letters;
    for (const EditStep step : steps) {
        switch (step) {
            case EditStep::match:
                letters += '.';
                break;
            case EditStep::replaced:
                letters += 'R';
                break;
            case EditStep::missed:
                letters += 'M';
                break;
            case EditStep::extra:
                letters += 'X';
                break;
        }
    }
    return letters;
}

TEST(AlignmentTest, ScriptsWorkedByHand) {
    const struct {
        const char* name;
        std::string_view copy;
        std::string_view sent;
        std::string_view script;
    } cases[] = {
        {"identical", "PARIS", "PARIS", "....."},
        {"one_replacement", "PARXS", "PARIS", "...R."},
        {"replacements_at_both_ends", "XARIY", "PARIS", "R...R"},
        // From the end, a missed character is taken before an extra one and the diagonal before
        // either, so the word missed is the one whose loss keeps the rest matched.
        {"missed_word", "CQW1AW", "CQDEW1AW", "..MM...."},
        {"extra_word", "CQDEDEW1AW", "CQDEW1AW", "..XX......"},
        {"transposition", "PAIRS", "PARIS", "..RR."},
        // Both a missed and an extra character would do at the end: the missed one is taken.
        {"rotated_by_one", "CAB", "ABC", "X..M"},
        // The last S matches the last one sent, so the first is the extra one.
        {"doubled_last_character", "PARISS", "PARIS", "....X."},
        {"empty_copy", "", "ABC", "MMM"},
        {"empty_sent_text", "AB", "", "XX"},
        {"both_empty", "", "", ""},
        {"nothing_in_common", "TT", "EEEE", "MMRR"},
    };
    for (const auto& c : cases) {
        const std::size_t distance = EditDistanceTo(c.sent).from(c.copy);
        EXPECT_EQ(lettersOf(editScript(c.copy, c.sent, distance)), c.script) << c.name;
    }
}

TEST(AlignmentTest, DistanceNotTheTextsStillGivesTheScript) {
    // A distance below the true one narrows the diagonals and the band too far, one above it
    // widens them: the script is the same.
    for (const std::size_t distance : {0, 1, 3, 9}) {
        EXPECT_EQ(lettersOf(editScript("PAIRS", "PARIS", distance)), "..RR.") << distance;
        EXPECT_EQ(lettersOf(editScript("TT", "EEEE", distance)), "MMRR") << distance;
        EXPECT_EQ(lettersOf(editScriptInBand("PAIRS", "PARIS", distance)), "..RR.") << distance;
    }
}

// The table of all prefix distances, and the traceback through it by the same preferences: the
// definition the banded, checkpointed table must give the same script as.
std::vector<EditStep> wholeTableScript(std::string_view copy, std::string_view sent) {
    std::vector<std::vector<std::int32_t>> table(sent.size() + 1,
                                                 std::vector<std::int32_t>(copy.size() + 1));
    for (std::size_t j = 0; j <= sent.size(); ++j) {
        for (std::size_t i = 0; i <= copy.size(); ++i) {
            if (i == 0 || j == 0) {
                table[j][i] = static_cast<std::int32_t>(i + j);
                continue;
            }
            const std::int32_t diagonal =
                table[j - 1][i - 1] + (copy[i - 1] == sent[j - 1] ? 0 : 1);
            table[j][i] = std::min({diagonal, table[j - 1][i] + 1, table[j][i - 1] + 1});
        }
    }
    std::vector<EditStep> steps;
    std::size_t j = sent.size();
    std::size_t i = copy.size();
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 &&
            table[j - 1][i - 1] + (copy[i - 1] == sent[j - 1] ? 0 : 1) == table[j][i]) {
            steps.push_back(copy[i - 1] == sent[j - 1] ? EditStep::match : EditStep::replaced);
            --i;
            --j;
        } else if (j > 0 && table[j - 1][i] + 1 == table[j][i]) {
            steps.push_back(EditStep::missed);
            --j;
        } else {
            steps.push_back(EditStep::extra);
            --i;
        }
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

std::string randomText(std::mt19937& random, std::size_t size, std::string_view alphabet) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(size, ' ');
    for (char& c : text) {
        c = alphabet[pick(random)];
    }
    return text;
}

// A few characters changed, dropped or added.
std::string nearCopyOf(std::mt19937& random, std::string_view sent, std::string_view alphabet) {
    std::uniform_int_distribution<int> action(0, 15);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string copy;
    for (const char c : sent) {
        const int chosen = action(random);
        if (chosen == 0) {
            continue;
        }
        copy += chosen == 1 ? alphabet[pick(random)] : c;
        if (chosen == 2) {
            copy += alphabet[pick(random)];
        }
    }
    return copy;
}

void expectScriptOfTheWholeTable(std::string_view copy, std::string_view sent) {
    const std::size_t distance = EditDistanceTo(sent).from(copy);
    const std::vector<EditStep> steps = editScript(copy, sent, distance);
    const std::string whole = lettersOf(wholeTableScript(copy, sent));
    ASSERT_EQ(lettersOf(steps), whole) << "copy '" << copy << "' sent '" << sent << "'";
    // The band gives it too, where the diagonals are not used.
    ASSERT_EQ(lettersOf(editScriptInBand(copy, sent, distance)), whole)
        << "in the band: copy '" << copy << "' sent '" << sent << "'";
    // The script is a way from the copy to the sent text that costs the distance.
    std::string made;
    std::size_t cost = 0;
    std::size_t i = 0;
    std::size_t j = 0;
    for (const EditStep step : steps) {
        if (step == EditStep::match) {
            ASSERT_EQ(copy[i], sent[j]);
        }
        if (step != EditStep::extra) {
            made += sent[j++];
        }
        i += step == EditStep::missed ? 0 : 1;
        cost += step == EditStep::match ? 0 : 1;
    }
    ASSERT_EQ(i, copy.size());
    ASSERT_EQ(made, sent);
    ASSERT_EQ(cost, distance);
}

TEST(AlignmentPropertyTest, SameScriptAsTheWholeTable) {
    std::mt19937 random(20270102);
    constexpr std::string_view FEW = "ETA";
    constexpr std::string_view MANY = "ETAINOSHRDLU";
    for (int round = 0; round < 3000; ++round) {
        std::uniform_int_distribution<std::size_t> size(0, round < 2000 ? 12 : 90);
        const std::string_view alphabet = round % 2 == 0 ? FEW : MANY;
        const std::string sent = randomText(random, size(random), alphabet);
        expectScriptOfTheWholeTable(randomText(random, size(random), alphabet), sent);
        expectScriptOfTheWholeTable(nearCopyOf(random, sent, alphabet), sent);
    }
}

TEST(AlignmentPropertyTest, SameScriptWhenTheBandIsRecomputedInStretches) {
    // Over a million cells in the band: kept every so many rows and recomputed on the way back.
    std::mt19937 random(31);
    const struct {
        std::size_t copy;
        std::size_t sent;
    } sizes[] = {{300, 5000}, {1500, 1400}, {5000, 400}};
    for (const auto& size : sizes) {
        const std::string sent = randomText(random, size.sent, "ETAIN");
        expectScriptOfTheWholeTable(randomText(random, size.copy, "ETAIN"), sent);
    }
    // A near copy of a part of a long text: a narrow band, but long.
    const std::string sent = randomText(random, 4000, "ETAINOS");
    expectScriptOfTheWholeTable(
        nearCopyOf(random, std::string_view(sent).substr(1500, 300), "ETAINOS"), sent);
}

}  // namespace
}  // namespace copyspeed
