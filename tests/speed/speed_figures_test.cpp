/*
 * Checks the speeds and times computed from a tally of bits, words and characters. Exact
 * comparisons are used where rounding is the point, so a change in the order or precision of the
 * arithmetic shows up here.
 */
#include "speed/speed_figures.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace copyspeed {
namespace {

TEST(SpeedFiguresTest, WorkedExampleKeepsIntermediatesExtended) {
    const SpeedFigures figures =
        computeSpeedFigures({100, 2, 10}, measurementSettings(50, 20, 1.0F));
    EXPECT_EQ(figures.seconds_per_bit, 0.06F);
    // This is the single just below 0.1F.
    EXPECT_EQ(figures.copy_minutes, 0.0999999940395355224609375F);
    // 100 bits are 2 words; 2 divided by the rounded minutes is about 20.0000012, whose nearest
    // single is this one and not 20.
    EXPECT_EQ(figures.actual_wpm, 20.0000019073486328125F);
    EXPECT_EQ(figures.apparent_wpm, 20.0000019073486328125F);
}

TEST(SpeedFiguresTest, NegativeBitsPerWordAndACopyWithoutCharacters) {
    const SpeedFigures figures = computeSpeedFigures({8, 2, 0}, measurementSettings(-50, 20, 1.0F));
    EXPECT_LT(figures.seconds_per_bit, 0.0F);
    EXPECT_LT(figures.copy_minutes, 0.0F);
    EXPECT_GT(figures.actual_wpm, 0.0F);
    EXPECT_EQ(figures.apparent_wpm, 0.0F);
    // Zero characters over a negative time give minus zero, which compares equal to 0.0F, so the
    // sign needs its own check.
    EXPECT_TRUE(std::signbit(figures.apparent_wpm));
}

TEST(SpeedFiguresTest, ActualSpeedIsTheEffectiveSpeedForEveryCopy) {
    const SpeedFigures figures =
        computeSpeedFigures({100, 2, 10}, measurementSettings(50, 60, 0.96666667F));
    EXPECT_EQ(figures.actual_wpm, 58.0F);
    EXPECT_EQ(figures.apparent_wpm, 58.0F);
    // At 58 wpm a bit lasts 60 / (50 x 58) seconds, so 100 bits take 1/29 of a minute.
    EXPECT_EQ(figures.copy_minutes, 0.03448276F);
}

}  // namespace
}  // namespace copyspeed
