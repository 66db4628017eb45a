/*
 * Checks how the operator's typed entries become measurement settings. Each text goes through
 * parseNumberItem first, and the reader for that setting then gives a verdict: accepted, ask
 * again, or overflow when the number does not fit the setting's type. The last test covers the
 * speed that follows from keyer speed and ratio.
 */
#include "speed/measurement_settings.hpp"

#include <gtest/gtest.h>

#include <string>

#include "numbers/entry_items.hpp"

namespace copyspeed {
namespace {

// The entries as an operator types them, read as the number item of the line.
Extended entered(const std::string& typed) {
    return parseNumberItem(typed);
}

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Zero after rounding selects
// the default of 50, which is why 0.5 gives 50 but 0.6 gives 1. Text that is no number counts as 0
// as well. 32767.5 rounds to 32768, one past the 16-bit range, and overflows.
TEST(MeasurementSettingsTest, BitsPerWordFromTheEntry) {
    const struct {
        const char* typed;
        EntryVerdict verdict;
        std::int16_t value;
    } cases[] = {
        {"", EntryVerdict::accepted, 50},         {"0", EntryVerdict::accepted, 50},
        {"0.4", EntryVerdict::accepted, 50},      {"0.5", EntryVerdict::accepted, 50},
        {"0.6", EntryVerdict::accepted, 1},       {"-3", EntryVerdict::accepted, -3},
        {"60", EntryVerdict::accepted, 60},       {"abc", EntryVerdict::accepted, 50},
        {"2.5", EntryVerdict::accepted, 2},       {"3.5", EntryVerdict::accepted, 4},
        {"32767", EntryVerdict::accepted, 32767}, {"-32768", EntryVerdict::accepted, -32768},
        {"32767.5", EntryVerdict::overflow, 0},   {"-32768.6", EntryVerdict::overflow, 0},
        {"1e10", EntryVerdict::overflow, 0},
    };
    for (const auto& c : cases) {
        const SettingEntry<std::int16_t> entry = readBitsPerWord(entered(c.typed));
        EXPECT_EQ(entry.verdict, c.verdict) << c.typed;
        // After an overflow there is no usable value, so only the verdict counts.
        if (c.verdict == EntryVerdict::accepted) {
            EXPECT_EQ(entry.value, c.value) << c.typed;
        }
    }
}

// The range is tested after rounding: 100.5 becomes 100 and passes, while 4.5 becomes 4 and is
// asked for again. Unlike bits per word, an empty entry has no default here.
TEST(MeasurementSettingsTest, KeyerSpeedFromFiveToHundred) {
    const struct {
        const char* typed;
        EntryVerdict verdict;
        std::int16_t value;
    } cases[] = {
        {"5", EntryVerdict::accepted, 5},      {"100", EntryVerdict::accepted, 100},
        {"5.5", EntryVerdict::accepted, 6},    {"100.5", EntryVerdict::accepted, 100},
        {"4.5", EntryVerdict::ask_again, 4},   {"4", EntryVerdict::ask_again, 4},
        {"101", EntryVerdict::ask_again, 101}, {"", EntryVerdict::ask_again, 0},
        {"abc", EntryVerdict::ask_again, 0},   {"-20", EntryVerdict::ask_again, -20},
        {"32768", EntryVerdict::overflow, 0},  {"&H14", EntryVerdict::accepted, 20},
    };
    for (const auto& c : cases) {
        const SettingEntry<std::int16_t> entry = readKeyerSpeed(entered(c.typed));
        EXPECT_EQ(entry.verdict, c.verdict) << c.typed;
        // An entry to be asked for again still carries its rounded value, so that is compared too.
        if (c.verdict != EntryVerdict::overflow) {
            EXPECT_EQ(entry.value, c.value) << c.typed;
        }
    }
}

// Both the entry and the limits are singles. 1.90000001 rounds to the same single as 1.9 and
// passes, whereas 1.9000001 rounds to the next one up and does not. 1e39 is beyond the largest
// single and overflows; 1e-50 shrinks to 0 and is merely too small.
TEST(MeasurementSettingsTest, RatioComparedInSinglePrecision) {
    const struct {
        const char* typed;
        EntryVerdict verdict;
    } cases[] = {
        {"0.1", EntryVerdict::accepted},        {"1.9", EntryVerdict::accepted},
        {"1", EntryVerdict::accepted},          {"1.90000001", EntryVerdict::accepted},
        {"0.0999999", EntryVerdict::ask_again}, {"1.9000001", EntryVerdict::ask_again},
        {"-1", EntryVerdict::ask_again},        {"0", EntryVerdict::ask_again},
        {"", EntryVerdict::ask_again},          {"1e39", EntryVerdict::overflow},
        {"-1e39", EntryVerdict::overflow},      {"1e-50", EntryVerdict::ask_again},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readSpeedRatio(entered(c.typed)).verdict, c.verdict) << c.typed;
    }
    EXPECT_EQ(readSpeedRatio(entered("1.90000001")).value, 1.9F);
}

TEST(MeasurementSettingsTest, EffectiveSpeedIsTheProductRoundedOnce) {
    // The ratio is not exactly 58/60 as a single, yet the product lies closer to 58 than to any
    // other single.
    EXPECT_EQ(effectiveSpeed(60, 0.96666667F), 58.0F);
    EXPECT_EQ(effectiveSpeed(20, 1.0F), 20.0F);
    EXPECT_EQ(effectiveSpeed(100, 1.9F), 190.0F);
    EXPECT_EQ(effectiveSpeed(5, 0.1F), 0.5F);
}

}  // namespace
}  // namespace copyspeed
