#pragma once

#include <cstdint>

#include "numbers/extended.hpp"

namespace copyspeed {

struct MeasurementSettings {
    std::int16_t bits_per_word = 0;  // Morse units in one word; may be negative, never 0
    std::int16_t keyer_speed = 0;    // words per minute the keyer was set to, 5..100
    float speed_ratio = 0.0F;        // actual over requested speed, 0.1..1.9
    float effective_speed = 0.0F;    // keyer_speed times speed_ratio
};

inline constexpr std::int16_t DEFAULT_BITS_PER_WORD = 50;
inline constexpr std::int16_t KEYER_SPEED_MIN = 5;
inline constexpr std::int16_t KEYER_SPEED_MAX = 100;
inline constexpr float SPEED_RATIO_MIN = 0.1F;
inline constexpr float SPEED_RATIO_MAX = 1.9F;

// What a setting makes of the number entered for it: taken, asked again, or too large for its
// storage (a fatal overflow).
enum class EntryVerdict : std::uint8_t { accepted, ask_again, overflow };

template <typename Value>
struct SettingEntry {
    EntryVerdict verdict = EntryVerdict::accepted;
    Value value{};
};

// Rounded half to even into 16 bits; 0 gives DEFAULT_BITS_PER_WORD, any other value stands.
SettingEntry<std::int16_t> readBitsPerWord(const Extended& entered);
// Rounded half to even into 16 bits; asked again outside KEYER_SPEED_MIN..KEYER_SPEED_MAX.
SettingEntry<std::int16_t> readKeyerSpeed(const Extended& entered);
// Rounded once to single precision; an infinity is an overflow, and a value outside
// SPEED_RATIO_MIN..SPEED_RATIO_MAX is asked again.
SettingEntry<float> readSpeedRatio(const Extended& entered);

// The keyer speed times the ratio, the product formed exactly and rounded once to single.
float effectiveSpeed(std::int16_t keyer_speed, float speed_ratio);

// The settings of a measurement from accepted values, with their effective speed.
MeasurementSettings measurementSettings(std::int16_t bits_per_word, std::int16_t keyer_speed,
                                        float speed_ratio);

}  // namespace copyspeed
