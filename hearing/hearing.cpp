#include "hearing/hearing.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "hearing/envelope.hpp"
#include "hearing/keying.hpp"
#include "hearing/morse_reading.hpp"
#include "hearing/tone_search.hpp"

namespace copyspeed {
namespace {

constexpr double FIRST_SMOOTHING_SECONDS = 0.008;
constexpr double SMOOTHING_PER_DOT = 0.25;
constexpr double SMOOTHING_MIN_SECONDS = 0.002;
constexpr double SMOOTHING_MAX_SECONDS = 0.06;
constexpr std::size_t ENOUGH_MARKS = 100;

std::int32_t samplesOf(double seconds, std::int32_t rate) {
    return std::max<std::int32_t>(2, static_cast<std::int32_t>(std::lround(seconds * rate)));
}

std::vector<Mark> marksAt(std::span<const float> samples, std::int32_t rate, double tone_hz,
                          std::int32_t smoothing) {
    return findMarks(followEnvelope(samples, rate, tone_hz, smoothing), rate, smoothing / 2);
}

}  // namespace

Hearing hearMorse(std::span<const float> samples, std::int32_t rate) {
    Hearing hearing;
    const auto tone = findTone(samples, rate);
    if (!tone) {
        return hearing;
    }
    // The first following needs no more than the first minute of a long recording, when that
    // holds marks enough to know the dot by.
    const auto first_smoothing = samplesOf(FIRST_SMOOTHING_SECONDS, rate);
    const auto prefix = std::min<std::size_t>(samples.size(), static_cast<std::size_t>(rate) * 60);
    auto first = marksAt(samples.first(prefix), rate, *tone, first_smoothing);
    if (first.size() < ENOUGH_MARKS && prefix < samples.size()) {
        first = marksAt(samples, rate, *tone, first_smoothing);
    }
    const auto dot = dotLength(first);
    if (!dot) {
        return hearing;
    }
    hearing.tone_hz = refineTone(samples, rate, *tone, first);
    const double smoothing_seconds =
        std::clamp(SMOOTHING_PER_DOT * *dot / rate, SMOOTHING_MIN_SECONDS, SMOOTHING_MAX_SECONDS);
    const auto marks = marksAt(samples, rate, hearing.tone_hz, samplesOf(smoothing_seconds, rate));
    const auto reading = readMorse(marks, rate);
    if (!reading || reading->characters < FEWEST_CHARACTERS) {
        return hearing;
    }
    hearing.outcome = HearingOutcome::decoded;
    hearing.text = reading->text;
    hearing.units = reading->units;
    hearing.character_wpm = reading->character_wpm;
    hearing.overall_wpm = reading->overall_wpm;
    return hearing;
}

}  // namespace copyspeed
