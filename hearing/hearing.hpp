#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hearing/keying.hpp"
#include "hearing/samples.hpp"

namespace copyspeed {

enum class HearingOutcome : std::uint8_t {
    decoded,
    no_morse,    // no tone, or fewer characters than a sending holds
    unreadable,  // the recording could not be read again as it was read first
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

// The most levels of an envelope kept in memory, 4 bytes each (some 30 minutes of a sending at
// 20 WPM).
inline constexpr std::uint64_t HELD_LEVELS = std::uint64_t{1} << 22;

// Hears the Morse in a recording of one channel (samples of full scale -1 to 1), from the
// recording alone: its tone, its envelope at the tone, its marks, and the marks read as Morse.
// The envelope is followed twice: first with a smoothing short enough for the fastest sending,
// then with one of a quarter of the dot that the first found, as narrow as that speed allows,
// which keeps the most noise out.
//
// The recording is played several times (the tone's blocks, the first minute, the tone on its
// marks, the envelope's passes) and never held: memory holds at most `held_levels` levels of an
// envelope (a shorter recording's envelope is kept rather than made again at each of its four
// plays), the last `recent_levels` levels while the marks are found (see findMarks), the tone's
// blocks and what grows with the marks.
Hearing hearMorse(const Samples& samples, std::uint64_t held_levels = HELD_LEVELS,
                  std::uint64_t recent_levels = RECENT_LEVELS);

// The same on samples in memory.
Hearing hearMorse(std::span<const float> samples, std::int32_t rate);

}  // namespace copyspeed
