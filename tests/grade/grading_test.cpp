/*
 * Follows the grading from the number of characters asked for to the verdict. neededCharacters
 * turns the effective speed and the minutes into a count. A SentText is prepared once and grades
 * any number of copies, giving the edit distance, the heaviest shared run and whether both meet
 * the GradingRules. Counting and the pass rule are tested apart, so that a failure shows which of
 * them is wrong.
 */
#include "grade/grading.hpp"

#include <gtest/gtest.h>

#include <string>

#include "speed/measurement_settings.hpp"

namespace copyspeed {
namespace {

// A word counts as 5 characters, so the need is speed x minutes x 5, rounded to the nearest whole:
// 17 x 1.3 is 22.1, and 22.1 x 60 x 5 is 6630. Zero minutes need nothing.
TEST(GradingTest, NeededCharactersFromTheEffectiveSpeed) {
    const struct {
        std::int16_t keyer_speed;
        float ratio;
        std::int32_t minutes;
        std::int32_t needed;
    } cases[] = {
        {20, 1.0F, 1, 100},
        {20, 1.0F, 0, 0},
        {100, 1.9F, 60, 57000},
        // Exact halves go up: 5 x 0.5 and 5 x 10.5.
        {5, 0.1F, 1, 3},
        {7, 1.5F, 1, 53},
        // The single-precision speed decides: 13 x 0.7 is just below 9.1, 33 x 0.3 just above
        // 9.9, so 45.49999... and 49.50000... are on either side of the half.
        {13, 0.7F, 1, 45},
        {33, 0.3F, 1, 50},
        {17, 1.3F, 60, 6630},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(neededCharacters(effectiveSpeed(c.keyer_speed, c.ratio), c.minutes), c.needed)
            << c.keyer_speed << " x " << c.ratio << " for " << c.minutes;
    }
}

// Both counts are taken after blanks are dropped and case is folded. THEQUICKER against
// THEQUICKBROWNFOX shares THEQUICK, 8; turning ER into BROWNFOX then takes one replacement and six
// insertions, 7 errors.
TEST(GradingTest, ErrorsAndSolidCopy) {
    const struct {
        const char* name;
        std::string sent;
        std::string copy;
        std::int32_t errors;
        std::int32_t solid;
    } cases[] = {
        {"case_folded_both_ways", "cq DE Dl1abc", "CQ de dL1ABC", 0, 11},
        {"blanks_and_tabs_ignored", "CQ  DE\tDL1ABC", "C Q\t\tDEDL1 ABC ", 0, 11},
        {"empty_copy", "PARIS", "", 5, 0},
        {"empty_sent_text", "", "PARIS", 5, 0},
        {"both_empty", "", "", 0, 0},
        {"blank_copy", "PARIS", " \t ", 5, 0},
        {"copy_longer_than_the_sent_text", "PARIS", "PARIS PARIS", 5, 5},
        {"run_that_ends_at_the_last_character", "THE QUICK BROWN FOX", "THE QUIKC BROWN FOX", 2, 8},
        {"run_that_starts_at_the_first_character", "THE QUICK BROWN FOX", "THE QUICKER", 7, 8},
        {"digits_and_marks_weigh_2", "599 73 TU ?", "599 73 TU ?", 0, 14},
        {"heaviest_run_is_not_the_longest", "ABCDE 12/3", "ABCDEX12/3", 1, 8},
        {"sent_character_that_the_copy_may_not_hold", "AB#CD", "ABCD", 1, 2},
        {"code_page_character_in_the_sent_text", "caf\x82 OK", "CAFE OK", 1, 3},
        {"nothing_in_common", "EEEE", "TT", 4, 0},
    };
    for (const auto& c : cases) {
        const Grade grade = SentText(c.sent).grade(c.copy, GradingRules{});
        EXPECT_EQ(grade.errors, c.errors) << c.name;
        EXPECT_EQ(grade.solid_characters, c.solid) << c.name;
    }
}

TEST(GradingTest, PassRule) {
    // Copy and sent text differ in two characters; the longest solid run is "BROWNFOX", 8.
    const SentText sent("THE QUICK BROWN FOX");
    const std::string copy = "THE QUIKC BROWN FOX";
    // Rules are written as {needed characters, error limit}. A limit of nullopt leaves the errors
    // unchecked, whereas 0 allows none.
    const struct {
        const char* name = "";
        GradingRules rules;
        bool passed = false;
    } cases[] = {
        {"no_rule", {0, std::nullopt}, true},
        {"solid_copy_exactly_enough", {8, std::nullopt}, true},
        {"solid_copy_one_short", {9, std::nullopt}, false},
        {"errors_at_the_limit", {0, 2}, true},
        {"errors_over_the_limit", {0, 1}, false},
        {"no_errors_allowed", {0, 0}, false},
        {"both_rules_met", {8, 2}, true},
        {"solid_copy_met_errors_not", {8, 1}, false},
        {"errors_met_solid_copy_not", {9, 2}, false},
    };
    for (const auto& c : cases) {
        const Grade grade = sent.grade(copy, c.rules);
        // Comparing the whole Grade also checks that the needed count is handed back from the
        // rules, and that the 2 errors and 8 solid characters stay the same whatever the rules
        // are.
        EXPECT_EQ(grade, (Grade{2, 8, c.rules.needed_characters, c.passed})) << c.name;
    }
}

TEST(GradingTest, EmptyTextsPassOnlyWhereNoRuleAsksForMore) {
    // Two empty texts give 0 errors and 0 solid characters, which just meets both rules; needing a
    // single character already fails.
    EXPECT_TRUE(SentText("").grade("", GradingRules{0, 0}).passed);
    EXPECT_FALSE(SentText("").grade("", GradingRules{1, std::nullopt}).passed);
    // An empty copy of PARIS has 5 errors, one for each missing character, so a limit of 4 fails
    // and 5 passes.
    EXPECT_FALSE(SentText("PARIS").grade("", GradingRules{0, 4}).passed);
    EXPECT_TRUE(SentText("PARIS").grade("", GradingRules{0, 5}).passed);
}

}  // namespace
}  // namespace copyspeed
