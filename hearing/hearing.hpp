#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace copyspeed {

enum class HearingOutcome : std::uint8_t {
    decoded,
    no_morse,  // no tone, or fewer characters than a sending holds
};

// What a recording sent and how fast, as the sending's timing defines its figures.
struct Hearing {
    HearingOutcome outcome = HearingOutcome::no_morse;
    std::string text;
    std::int64_t units = 0;
    double tone_hz = 0.0;
    double character_wpm = 0.0;
    double overall_wpm = 0.0;
};

// Fewer characters than this are no sending (a click, a tuning note, a stray signal).
inline constexpr std::int32_t FEWEST_CHARACTERS = 5;

// Hears the Morse in a recording of one channel (samples of full scale -1 to 1), from the
// recording alone: its tone, its envelope at the tone, its marks, and the marks read as Morse.
// The envelope is followed twice: first with a smoothing short enough for the fastest sending,
// then with one of a quarter of the dot that the first found, as narrow as that speed allows,
// which keeps the most noise out.
Hearing hearMorse(std::span<const float> samples, std::int32_t rate);

}  // namespace copyspeed
