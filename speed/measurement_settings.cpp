/*
 * Turns entered numbers into checked settings. Each reader converts to the storage type first and
 * judges the rounded value, and measurementSettings then joins accepted values with the speed
 * derived from them.
 */
#include "speed/measurement_settings.hpp"

#include <cmath>
#include <optional>

namespace copyspeed {

SettingEntry<std::int16_t> readBitsPerWord(const Extended& entered) {
    const std::optional<std::int16_t> value = roundToInt16(entered);
    if (!value) {
        return {EntryVerdict::overflow};
    }
    // The zero test follows the rounding, so an entered 0.5 becomes 0 and yields 50, while -20 is
    // kept.
    return {EntryVerdict::accepted, *value == 0 ? DEFAULT_BITS_PER_WORD : *value};
}

SettingEntry<std::int16_t> readKeyerSpeed(const Extended& entered) {
    const std::optional<std::int16_t> value = roundToInt16(entered);
    if (!value) {
        return {EntryVerdict::overflow};
    }
    // The range applies to the rounded number: 4.5 becomes 4 and is asked again, but 100.5 becomes
    // 100 and is accepted.
    const bool in_range = *value >= KEYER_SPEED_MIN && *value <= KEYER_SPEED_MAX;
    return {in_range ? EntryVerdict::accepted : EntryVerdict::ask_again, *value};
}

SettingEntry<float> readSpeedRatio(const Extended& entered) {
    const float value = toFloat(entered);
    if (std::isinf(value)) {
        return {EntryVerdict::overflow, value};
    }
    // A NaN fails both comparisons and so is asked again.
    const bool in_range = value >= SPEED_RATIO_MIN && value <= SPEED_RATIO_MAX;
    return {in_range ? EntryVerdict::accepted : EntryVerdict::ask_again, value};
}

float effectiveSpeed(std::int16_t keyer_speed, float speed_ratio) {
    // The product of a 16-bit integer and a single is exact in 64 bits.
    return toFloat(extendedFromInt(keyer_speed) * extendedFromDouble(speed_ratio));
}

MeasurementSettings measurementSettings(std::int16_t bits_per_word, std::int16_t keyer_speed,
                                        float speed_ratio) {
    return {bits_per_word, keyer_speed, speed_ratio, effectiveSpeed(keyer_speed, speed_ratio)};
}

}  // namespace copyspeed
