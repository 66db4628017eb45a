/*
 * Sends generated Morse recordings through hearMorse and checks what it reports against what the
 * generator says it sent. A table of sending conditions drives one parameterized test, in which
 * each recording is first heard whole as a vector of samples and then again through a block-wise
 * player, whose results must equal the first. That player can also drop a sample from a chosen
 * play on, which the last test uses to check that a shrinking recording is refused. Random texts
 * and noise come from fixed seeds, so a failure can be repeated.
 */
#include "hearing/hearing.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "tests/hearing/morse_generator.hpp"

namespace copyspeed {
namespace {

using testing::generate;
using testing::randomText;
using testing::Sending;

struct Condition {
    const char* name;
    Sending sending;
};

// Each condition changes one thing from a clean 20 WPM sending at 600 Hz and 8000 samples a
// second, with 5 ms ramps; each is heard on texts of 4 to 12 random words.
Sending base() {
    return Sending{};
}

// Changes a fresh copy of the base sending, so no condition carries over a setting from another.
Sending with(auto change) {
    Sending sending = base();
    change(sending);
    return sending;
}

// In the Farnsworth names the first figure is wpm and the second farnsworth: "20/13" leaves the
// base 20 and sets 13. The names also become test names, so they must still differ once
// punctuation is replaced below.
const Condition CONDITIONS[] = {
    {"clean", base()},
    {"5 WPM", with([](Sending& s) { s.wpm = 5; })},
    {"12 WPM", with([](Sending& s) { s.wpm = 12; })},
    {"35 WPM", with([](Sending& s) { s.wpm = 35; })},
    {"60 WPM", with([](Sending& s) { s.wpm = 60; })},
    {"Farnsworth 20/13", with([](Sending& s) { s.farnsworth = 13; })},
    {"Farnsworth 20/5", with([](Sending& s) { s.farnsworth = 5; })},
    {"Farnsworth 60/5", with([](Sending& s) {
         s.wpm = 60;
         s.farnsworth = 5;
     })},
    {"Farnsworth 12/5", with([](Sending& s) {
         s.wpm = 12;
         s.farnsworth = 5;
     })},
    {"300 Hz", with([](Sending& s) { s.tone_hz = 300; })},
    {"1500 Hz", with([](Sending& s) { s.tone_hz = 1500; })},
    {"873 Hz, phase 2", with([](Sending& s) {
         s.tone_hz = 873;
         s.phase = 2.0;
     })},
    {"running phase", with([](Sending& s) {
         s.tone_hz = 711;
         s.continuous_phase = true;
     })},
    {"16000 per second", with([](Sending& s) { s.rate = 16000; })},
    {"44100 per second", with([](Sending& s) { s.rate = 44100; })},
    {"48000 per second", with([](Sending& s) { s.rate = 48000; })},
    {"no ramps", with([](Sending& s) { s.ramp_ms = 0; })},
    {"8 ms ramps", with([](Sending& s) { s.ramp_ms = 8; })},
    {"8 ms ramps at 40 WPM", with([](Sending& s) {
         // At 40 words per minute a dot lasts 1200 / 40 = 30 ms, against 60 ms at the base speed,
         // so one 8 ms ramp is more than a quarter of it.
         s.ramp_ms = 8;
         s.wpm = 40;
     })},
    {"noise at 0 dB", with([](Sending& s) { s.noise = true; })},
    {"hand key", with([](Sending& s) { s.hand = 0.2; })},
    {"hand key at 12 WPM", with([](Sending& s) {
         s.hand = 0.2;
         s.wpm = 12;
     })},
    {"fading by 12 dB", with([](Sending& s) { s.fade_db = 12; })},
    {"DC offset", with([](Sending& s) { s.dc = 0.2; })},
    {"clipped", with([](Sending& s) { s.drive = 3.0; })},
};

// The samples played in blocks of `block`; from the `short_from`th play on, one sample short, as
// a file cut while it is heard.
Samples inBlocks(const std::vector<float>& samples, std::int32_t rate, std::size_t block,
                 int short_from = 0) {
    // The count is shared, so copies of the player go on counting the same plays. The samples are
    // held by reference and must outlive the returned value.
    auto plays = std::make_shared<int>(0);
    return {[&samples, block, short_from, plays](const SampleSink& sink) {
                // With short_from 3, plays 1 and 2 are full and every later one is cut; with 0 the
                // count is not touched. A cut needs at least one sample, since the size is
                // unsigned.
                const bool cut = short_from > 0 && ++*plays >= short_from;
                const std::size_t size = samples.size() - (cut ? 1 : 0);
                for (std::size_t start = 0; start < size; start += block) {
                    if (!sink(std::span<const float>(samples).subspan(
                            start, std::min(block, size - start)))) {
                        break;
                    }
                }
                // A cut play also reports success, so only the number of samples delivered,
                // against the full size given below, shows the loss.
                return true;
            },
            samples.size(), rate};
}

class HearingTest : public ::testing::TestWithParam<Condition> {};

TEST_P(HearingTest, GivesTheTextAndBothSpeedsWithinOnePercent) {
    const Condition& condition = GetParam();
    {
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
            std::mt19937 random(std::uint32_t{seed * 7919U});
            Sending sending = condition.sending;
            sending.seed = seed;
            // Cutting the product to a whole number gives 0 to 8 extra words: a draw of 0.5 makes
            // 4.5, so 4 + 4 = 8 words.
            sending.text = randomText(random, 4 + static_cast<int>(testing::uniform(random) * 9));
            const auto recording = generate(sending);
            const Hearing hearing = hearMorse(recording.samples, sending.rate);
            SCOPED_TRACE(std::string(condition.name) + ", seed " + std::to_string(seed) + ": " +
                         sending.text);
            // Ends the test for this condition at once, since the text and speeds mean nothing
            // without a decoded sending.
            ASSERT_EQ(hearing.outcome, HearingOutcome::decoded);
            EXPECT_EQ(hearing.text, sending.text);
            EXPECT_EQ(hearing.units, recording.units);
            EXPECT_EQ(std::lround(hearing.tone_hz), std::lround(sending.tone_hz));
            // A ratio makes the tolerance relative: 0.05 at 5 words per minute, 0.6 at 60. The
            // reference is the speed the generator reports, not the one asked for.
            EXPECT_NEAR(hearing.character_wpm / recording.character_wpm, 1.0, 0.01)
                << hearing.character_wpm << " for " << recording.character_wpm;
            EXPECT_NEAR(hearing.overall_wpm / recording.overall_wpm, 1.0, 0.01)
                << hearing.overall_wpm << " for " << recording.overall_wpm;
            // Heard in plays of odd blocks with no envelope kept, the edges found as the spans
            // are, or in a play of their own when too few levels are kept: every figure the same.
            for (const std::uint64_t recent :
                 {RECENT_LEVELS, std::uint64_t{200}, std::uint64_t{0}}) {
                const Hearing played = hearMorse(
                    inBlocks(recording.samples, sending.rate, std::size_t{997} * seed), 0, recent);
                SCOPED_TRACE("keeping " + std::to_string(recent) + " levels");
                // Exact equality, floating-point figures included: neither the block size nor the
                // number of levels kept may alter the result.
                EXPECT_EQ(played.outcome, hearing.outcome);
                EXPECT_EQ(played.text, hearing.text);
                EXPECT_EQ(played.tone_hz, hearing.tone_hz);
                EXPECT_EQ(played.character_wpm, hearing.character_wpm);
                EXPECT_EQ(played.overall_wpm, hearing.overall_wpm);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Conditions, HearingTest, ::testing::ValuesIn(CONDITIONS),
                         [](const ::testing::TestParamInfo<Condition>& case_info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "Farnsworth 20/13" becomes "Farnsworth_20_13".
                             std::string name;
                             for (const char character : std::string(case_info.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(character))
                                             ? character
                                             : '_';
                             }
                             return name;
                         });

// No sending: nothing, a steady tone, noise alone, and fewer than five characters.
TEST(HearingOutcomeTest, ARecordingWithoutASendingHasNoMorse) {
    // Ten seconds at 8000 samples a second.
    std::vector<float> silence(80000, 0.0F);
    std::vector<float> steady(80000);
    std::vector<float> noise(80000);
    std::mt19937 random(5);
    for (std::size_t n = 0; n < steady.size(); ++n) {
        steady[n] = static_cast<float>(
            0.5 * std::sin(2.0 * std::numbers::pi * 600.0 * static_cast<double>(n) / 8000.0));
        noise[n] = static_cast<float>(testing::uniform(random) - 0.5);
    }
    Sending short_text;
    short_text.text = "CQ DE";
    Sending five;
    five.text = "CQ DE K";
    // Blanks do not count as characters: "CQ DE" has four and "CQ DE K" five, the fewest that are
    // decoded. An empty recording is no_morse, not unreadable.
    for (const auto& [name, samples, outcome] :
         {std::tuple{"silence", silence, HearingOutcome::no_morse},
          std::tuple{"steady tone", steady, HearingOutcome::no_morse},
          std::tuple{"noise", noise, HearingOutcome::no_morse},
          std::tuple{"four characters", generate(short_text).samples, HearingOutcome::no_morse},
          std::tuple{"five characters", generate(five).samples, HearingOutcome::decoded},
          std::tuple{"empty", std::vector<float>{}, HearingOutcome::no_morse}}) {
        EXPECT_EQ(hearMorse(samples, 8000).outcome, outcome) << name;
    }
}

// A recording that gives fewer samples at a later play than at the first is no recording heard,
// whichever play it is.
TEST(HearingOutcomeTest, ARecordingCutWhileItIsHeardIsUnreadable) {
    Sending sending;
    sending.text = "CQ CQ DE W1AW K";
    const auto recording = generate(sending);
    // The same blocks without a cut must decode, so that the failures below come from the missing
    // sample alone.
    ASSERT_EQ(hearMorse(inBlocks(recording.samples, sending.rate, 4096), 0).outcome,
              HearingOutcome::decoded);
    // From play 1 every play is equally short, so only the stated size gives it away. The last
    // round passes only if the hearing plays the recording at least eight times; with fewer plays
    // the cut would never happen.
    for (int play = 1; play <= 8; ++play) {
        EXPECT_EQ(hearMorse(inBlocks(recording.samples, sending.rate, 4096, play), 0).outcome,
                  HearingOutcome::unreadable)
            << "cut from play " << play;
    }
}

}  // namespace
}  // namespace copyspeed
