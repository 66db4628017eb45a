/*
 * Runs the stages from recording to text, each one feeding the next: tone, rough marks, dot
 * length, refined tone, final marks, reading. The rough marks serve only to find the dot and
 * refine the tone; the text comes from the second following. A stage that cannot read the
 * recording ends in `unreadable`, while one that finds nothing usable returns the default outcome,
 * `no_morse`.
 */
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

// At least 2, so that half of a smoothing, used as the shortest mark, is never 0.
std::int32_t samplesOf(double seconds, std::int32_t rate) {
    return std::max<std::int32_t>(2, static_cast<std::int32_t>(std::lround(seconds * rate)));
}

// Marks shorter than half the smoothing are dropped as noise. An empty optional means a failed
// read, an empty vector that no marks were found.
std::optional<std::vector<Mark>> marksAt(const Samples& samples, std::uint64_t length,
                                         double tone_hz, std::int32_t smoothing, std::uint64_t held,
                                         std::uint64_t recent) {
    return findMarks(followEnvelope(samples, length, tone_hz, smoothing, held), samples.rate,
                     smoothing / 2, recent);
}

// Starts from a fresh `Hearing`, so a tone already found is not reported with the failure.
Hearing unreadable() {
    Hearing hearing;
    hearing.outcome = HearingOutcome::unreadable;
    return hearing;
}

}  // namespace

Hearing hearMorse(const Samples& samples, std::uint64_t held_levels, std::uint64_t recent_levels) {
    Hearing hearing;
    const std::int32_t rate = samples.rate;
    const auto tone = findTone(samples);
    if (!tone.read) {
        return unreadable();
    }
    if (!tone.tone_hz) {
        return hearing;
    }
    // The first following needs no more than the first minute of a long recording, when that
    // holds marks enough to know the dot by.
    const auto first_smoothing = samplesOf(FIRST_SMOOTHING_SECONDS, rate);
    const auto prefix =
        std::min<std::uint64_t>(samples.count, static_cast<std::uint64_t>(rate) * 60);
    auto first =
        marksAt(samples, prefix, *tone.tone_hz, first_smoothing, held_levels, recent_levels);
    // Goes over the whole recording only if the prefix was read, gave too few marks and left
    // something out.
    if (first && first->size() < ENOUGH_MARKS && prefix < samples.count) {
        first = marksAt(samples, samples.count, *tone.tone_hz, first_smoothing, held_levels,
                        recent_levels);
    }
    if (!first) {
        return unreadable();
    }
    const auto dot = dotLength(*first);
    if (!dot) {
        return hearing;
    }
    const auto refined = refineTone(samples, *tone.tone_hz, *first);
    if (!refined) {
        return unreadable();
    }
    // Set before the reading, so a `no_morse` result can still carry a tone.
    hearing.tone_hz = *refined;
    // The dot is in samples. At 8000 samples per second, a dot of 480 gives 0.25 * 480 / 8000 =
    // 0.015 s, a smoothing of 120 samples. The limits take over for dots under 8 ms or over 240
    // ms.
    const double smoothing_seconds =
        std::clamp(SMOOTHING_PER_DOT * *dot / rate, SMOOTHING_MIN_SECONDS, SMOOTHING_MAX_SECONDS);
    const auto marks = marksAt(samples, samples.count, hearing.tone_hz,
                               samplesOf(smoothing_seconds, rate), held_levels, recent_levels);
    if (!marks) {
        return unreadable();
    }
    const auto reading = readMorse(*marks, rate);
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

Hearing hearMorse(std::span<const float> samples, std::int32_t rate) {
    return hearMorse(samplesInMemory(samples, rate));
}

}  // namespace copyspeed
