#pragma once

#include <cstdint>

#include "console/text_console.hpp"
#include "speed/measurement_settings.hpp"

namespace copyspeed {

enum class MenuChoice : std::uint8_t { calculate, exit };

// The BitsPerWordScreen, once. An entry too large for 16 bits ends with error 6.
void askBitsPerWord(TextConsole& console, MeasurementSettings& settings);
// The MenuScreen until the answer is empty, "EXIT" or "exit".
MenuChoice askMenuChoice(TextConsole& console);
// The SpeedScreen until the keyer speed is accepted, the RatioScreen while no ratio has been
// accepted in this run, then the effective speed.
void askSpeedSettings(TextConsole& console, MeasurementSettings& settings);

}  // namespace copyspeed
