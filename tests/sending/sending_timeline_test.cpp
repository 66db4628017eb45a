#include "sending/sending_timeline.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string_view>

#include "speed/timeline.hpp"

namespace copyspeed {
namespace {

SendingOptions at(std::int32_t speed, std::int32_t farnsworth, std::int32_t rate = 48000) {
    return {speed, farnsworth, 600, 5, rate};
}

TEST(SendingTimelineTest, WholeTextsInSecondsAndSamples) {
    const struct {
        std::string_view text;
        SendingOptions options;
        std::int64_t units;
        double seconds;
        std::int64_t samples;
    } cases[] = {
        // The worked example: 100 units of 1.2 / 20 s.
        {"PARIS PARIS", at(20, 20), 100, 6.0, 288000},
        // Farnsworth: PARIS takes 60 / F seconds, two words 12 s at 10.
        {"PARIS PARIS", at(25, 10), 100, 12.0, 576000},
        {"PARIS", at(13, 5), 50, 12.0, 576000},
        {"PARIS", at(100, 100), 50, 0.6, 28800},
        {"PARIS", at(5, 5, 8000), 50, 12.0, 96000},
        // E is 8 units: at 7 WPM 9.6 / 7 s, exactly 60480 samples at 44100.
        {"E", at(7, 7, 44100), 8, 8 * 1.2 / 7, 60480},
        // 8 units of 1.2 / 7 s at 8000: 10971.43 samples, rounded to 10971.
        {"E", at(7, 7, 8000), 8, 8 * 1.2 / 7, 10971},
    };
    for (const auto& c : cases) {
        const MorseUnits end = textTimeline(c.text).back();
        EXPECT_EQ(end.total(), c.units) << c.text;
        const ExactTime time = timeAt(end, c.options);
        EXPECT_DOUBLE_EQ(
            static_cast<double>(time.numerator) / static_cast<double>(time.denominator), c.seconds)
            << c.text;
        EXPECT_EQ(sampleAt(end, c.options), c.samples) << c.text << " " << c.options.rate;
    }
}

// A time that falls on half a sample rounds up; the boundaries are never accumulated.
TEST(SendingTimelineTest, BoundariesRoundHalfUp) {
    // At 24 WPM a unit is 0.05 s: 1 unit at 8010 Hz is 400.5 samples, 3 units 1201.5.
    EXPECT_EQ(sampleAt({1, 0}, at(24, 24, 8010)), 401);
    EXPECT_EQ(sampleAt({3, 0}, at(24, 24, 8010)), 1202);
    EXPECT_EQ(sampleAt({0, 5}, at(24, 24, 8010)), 2003);  // 2002.5
    EXPECT_EQ(sampleAt({2, 2}, at(24, 24, 8010)), 1602);  // exactly 1602
    // One unit at 7 WPM and 8000 Hz is 1371.43 samples: 1000 units are 1371428.57, not 1000 x 1371.
    EXPECT_EQ(sampleAt({1, 0}, at(7, 7, 8000)), 1371);
    EXPECT_EQ(sampleAt({500, 500}, at(7, 7, 8000)), 1371429);
}

TEST(SendingTimelineTest, MinutesAsTheNearestSingle) {
    EXPECT_EQ(minutesOf(timeAt({62, 38}, at(20, 20))), 0.1F);
    EXPECT_EQ(minutesOf(timeAt({62, 38}, at(25, 10))), 0.2F);
    EXPECT_EQ(minutesOf(timeAt({0, 0}, at(20, 20))), 0.0F);
    // 8 units at 7 WPM: 9.6 / 7 s = 0.022857142... min, whose nearest single is 0x3CBB3EE7.
    EXPECT_EQ(minutesOf(timeAt({1, 7}, at(7, 7))), std::bit_cast<float>(std::uint32_t{0x3CBB3EE7}));
    EXPECT_EQ(minutesOf({1, 3}), 1.0F / 180.0F);
    EXPECT_EQ(minutesOf({600000, 1}), 10000.0F);
}

}  // namespace
}  // namespace copyspeed
