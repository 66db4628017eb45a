/*
 * Declares the questions that fill a MeasurementSettings and the ranges their answers must lie in.
 */
#pragma once

#include <cstdint>

#include "console/text_console.hpp"
#include "flow/measurement_settings.hpp"

namespace copyspeed {

inline constexpr std::int16_t DEFAULT_BITS_PER_WORD = 50;
inline constexpr std::int16_t KEYER_SPEED_MIN = 5;
inline constexpr std::int16_t KEYER_SPEED_MAX = 100;
inline constexpr float SPEED_RATIO_MIN = 0.1F;
inline constexpr float SPEED_RATIO_MAX = 1.9F;
// Must stay below SPEED_RATIO_MIN: a stored ratio smaller than this in magnitude counts as not
// asked yet.
inline constexpr float SPEED_RATIO_UNSET_LIMIT = 0.01F;

enum class MenuChoice : std::uint8_t { calculate, exit };

void askBitsPerWord(TextConsole& console, MeasurementSettings& settings);
MenuChoice askMenuChoice(TextConsole& console);
void askSpeedSettings(TextConsole& console, MeasurementSettings& settings);

}  // namespace copyspeed
