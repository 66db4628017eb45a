#include "grade/grade_details.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "grade/compared_text.hpp"
#include "grade/edit_distance.hpp"
#include "grade/solid_run.hpp"

namespace copyspeed {
namespace {

// Every character of these texts starts 10 units after the one before it: at 1 word per minute
// (50 units a minute) five characters, blanks included, fall in each minute.
constexpr float ONE_WORD_PER_MINUTE = 1.0F;

std::vector<std::int64_t> tenUnitsApart(std::string_view text) {
    std::vector<std::int64_t> starts;
    for (std::size_t index = 0; index < text.size(); ++index) {
        starts.push_back(static_cast<std::int64_t>(index) * 10);
    }
    return starts;
}

GradeDetails detailsOf(std::string_view sent, std::string_view copy) {
    const SentLayout layout(sent, tenUnitsApart(sent), ONE_WORD_PER_MINUTE);
    const std::string compared = comparedCharacters(copy);
    return layout.details(compared, EditDistanceTo(layout.compared()).from(compared));
}

TEST(GradeDetailsTest, WorkedByHand) {
    const struct {
        const char* name;
        std::string_view sent;
        std::string_view copy;
        AlignedView view;
        std::optional<std::size_t> solid_from;
        std::vector<std::int32_t> errors_by_minute;
        std::vector<Confusion> confusions;
    } cases[] = {
        {"replacement",
         "PARIS PARIS",
         "paris paxis",
         {"PARIS PARIS", "PARIS PAXIS", "===== ==R  "},
         1,
         {0, 1, 0},
         {{'R', 'X', 1}}},
        // The solid run is the call, which weighs more than CQ.
        {"missed_word",
         "CQ DE W1AW",
         "CQ W1AW",
         {"CQ DE W1AW", "CQ -- W1AW", "   MM ===="},
         5,
         {2, 0},
         {}},
        // The extra word stands after the gap it was copied at, and counts at the sent character
        // after it.
        {"extra_word",
         "CQ DE W1AW",
         "CQ DE DE W1AW",
         {"CQ --DE W1AW", "CQ DEDE W1AW", "   XX== ===="},
         3,
         {2, 0},
         {}},
        {"transposition",
         "PARIS",
         "PAIRS",
         {"PARIS", "PAIRS", "==RR "},
         1,
         {2},
         {{'I', 'R', 1}, {'R', 'I', 1}}},
        // The two runs weigh the same; the first in the sent text is the solid run, but the
        // alignment matches neither, so no character is marked solid.
        {"solid_run_elsewhere_in_the_copy",
         "ABC XYZ",
         "XYZ ABC",
         {"ABC XYZ", "XYZ ABC", "RRR RRR"},
         1,
         {4, 2},
         {{'A', 'X', 1},
          {'B', 'Y', 1},
          {'C', 'Z', 1},
          {'X', 'A', 1},
          {'Y', 'B', 1},
          {'Z', 'C', 1}}},
        // An extra character after the last one counts in the last one's minute; line ends and
        // Tabs make one gap with the blanks beside them.
        {"extra_after_the_last_character",
         "EE  \tE",
         "EEEx",
         {"EE E-", "EE EX", "== =X"},
         1,
         {0, 1},
         {}},
        {"counted_in_their_minutes",
         "ABCDE FGHIJ KLMNO",
         "XBCDE FGHIJ KLMNX",
         {"ABCDE FGHIJ KLMNO", "XBCDE FGHIJ KLMNX", "R==== ===== ====R"},
         2,
         {1, 0, 0, 1},
         {{'A', 'X', 1}, {'O', 'X', 1}}},
        {"repeated_confusions",
         "5NN 5NN",
         "HNN HNN",
         {"5NN 5NN", "HNN HNN", "R== R  "},
         2,
         {2, 0},
         {{'5', 'H', 2}}},
        // Codes above 127 after the ASCII ones, whatever the signedness of char.
        {"code_page_characters_by_their_codes",
         "\x82"
         "A",
         "BE",
         {"\x82"
          "A",
          "BE", "RR"},
         std::nullopt,
         {2},
         {{'A', 'E', 1}, {'\x82', 'B', 1}}},
        {"empty_copy", "AB", "", {"AB", "--", "MM"}, std::nullopt, {2}, {}},
        {"empty_sent_text", " ", "AB", {"--", "AB", "XX"}, std::nullopt, {}, {}},
        {"both_empty", "", "", {"", "", ""}, std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        const GradeDetails details = detailsOf(c.sent, c.copy);
        EXPECT_EQ(details.view, c.view) << c.name << ": '" << details.view.sent << "' '"
                                        << details.view.copy << "' '" << details.view.marks << "'";
        EXPECT_EQ(details.solid_from, c.solid_from) << c.name;
        EXPECT_EQ(details.errors_by_minute, c.errors_by_minute) << c.name;
        EXPECT_EQ(details.confusions, c.confusions) << c.name;
    }
}

TEST(GradeDetailsTest, TimedAsSent) {
    // PARIS takes 46 units with the gap after each character, a blank 4 more: at 1 word per
    // minute the second word starts the second minute only when something stands between them.
    const struct {
        const char* name;
        std::string_view sent;
        std::vector<std::size_t> line_ends;
        std::string_view view_sent;
        std::vector<std::int32_t> errors_by_minute;
    } cases[] = {
        {"line_end_is_a_blank", "PARISPARIS", {5}, "PARIS PARIS", {0, 1}},
        {"tab_is_a_blank", "PARIS\tPARIS", {}, "PARIS PARIS", {0, 1}},
        {"nothing_between", "PARISPARIS", {}, "PARISPARIS", {1, 0}},
        // Four blanks' time (62 units) and still one gap column.
        {"line_ends_and_blanks_one_gap", "PARIS PARIS", {5, 5, 6}, "PARIS PARIS", {0, 1, 0}},
        // Timed, but no column before the first character or after the last.
        {"line_ends_at_both_ends", "PARISPARIS", {0, 10}, "PARISPARIS", {0, 1}},
    };
    for (const auto& c : cases) {
        const SentLayout layout = timedSentLayout(c.sent, c.line_ends, ONE_WORD_PER_MINUTE);
        const std::string copy = "PARISXARIS";
        const GradeDetails details =
            layout.details(copy, EditDistanceTo(layout.compared()).from(copy));
        EXPECT_EQ(details.view.sent, c.view_sent) << c.name;
        EXPECT_EQ(details.errors_by_minute, c.errors_by_minute) << c.name;
    }
}

TEST(GradeDetailsTest, MinuteOfAStart) {
    // A minute is 50 E units; E is the single-precision speed, and the bounds are exact.
    const struct {
        std::int64_t units;
        float speed;
        std::int32_t minute;
    } cases[] = {
        {0, 20.0F, 1},
        {999, 20.0F, 1},
        {1000, 20.0F, 2},
        {2999, 20.0F, 3},
        {0, 0.5F, 1},
        {24, 0.5F, 1},
        {25, 0.5F, 2},
        {99999, 100.0F, 20},
        {100000, 100.0F, 21},
        // 13 x 0.7 in single precision is a little below 9.1, so 455 units pass a minute.
        {455, 13.0F * 0.7F, 2},
        {454, 13.0F * 0.7F, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(minuteOfStart(c.units, c.speed), c.minute) << c.units << " at " << c.speed;
    }
}

TEST(GradeDetailsPropertyTest, RowsHoldTheComparedCharactersAndTheSolidRunIsMarked) {
    std::mt19937 random(2027);
    constexpr std::string_view ALPHABET = "EETTA1. \n";
    for (int round = 0; round < 3000; ++round) {
        std::uniform_int_distribution<std::size_t> size(0, 40);
        std::uniform_int_distribution<std::size_t> pick(0, ALPHABET.size() - 1);
        std::string sent(size(random), ' ');
        std::string copy(size(random), ' ');
        for (char& c : sent) {
            c = ALPHABET[pick(random)];
            c = c == '\n' ? ' ' : c;
        }
        for (char& c : copy) {
            c = ALPHABET[pick(random)];
            c = c == '\n' ? '\t' : c;
        }
        const SentLayout layout(sent, tenUnitsApart(sent), ONE_WORD_PER_MINUTE);
        const std::string compared_copy = comparedCharacters(copy);
        const std::size_t distance = EditDistanceTo(layout.compared()).from(compared_copy);
        const GradeDetails details = layout.details(compared_copy, distance);
        const AlignedView& view = details.view;
        ASSERT_EQ(view.sent.size(), view.marks.size());
        ASSERT_EQ(view.copy.size(), view.marks.size());
        std::string sent_row;
        std::string copy_row;
        std::int32_t errors = 0;
        std::size_t sent_index = 0;
        const SolidRun solid =
            solidRun(compared_copy, CommonRunIndex(layout.compared()), solidWeights());
        for (std::size_t column = 0; column < view.marks.size(); ++column) {
            const char mark = view.marks[column];
            if (view.sent[column] == ' ') {
                ASSERT_EQ(view.copy[column], ' ');
                ASSERT_EQ(mark, ' ');
                continue;
            }
            errors += mark == 'R' || mark == 'M' || mark == 'X' ? 1 : 0;
            if (mark != 'X') {
                sent_row += view.sent[column];
                const bool in_run = sent_index >= solid.from &&
                                    sent_index < solid.from + solid.length && solid.weight > 0;
                if (mark == ' ' || mark == '=') {
                    ASSERT_EQ(view.copy[column], view.sent[column]);
                    ASSERT_EQ(mark == '=', in_run) << "'" << sent << "' '" << copy << "'";
                }
                ++sent_index;
            }
            if (mark != 'M') {
                copy_row += view.copy[column];
            }
        }
        ASSERT_EQ(sent_row, layout.compared());
        ASSERT_EQ(copy_row, compared_copy);
        ASSERT_EQ(errors, static_cast<std::int32_t>(distance));
        std::int32_t counted = 0;
        for (const std::int32_t count : details.errors_by_minute) {
            counted += count;
        }
        ASSERT_EQ(counted, layout.compared().empty() ? 0 : errors);
        ASSERT_EQ(details.solid_from.has_value(), solid.weight > 0);
    }
}

}  // namespace
}  // namespace copyspeed
