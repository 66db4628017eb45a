#pragma once

#include <cstdint>

#include "console/text_console.hpp"
#include "speed/measurement_settings.hpp"

namespace copyspeed {

enum class MenuChoice : std::uint8_t { calculate, exit };

// The BitsPerWordScreen, once. An entry too large for 16 bits ends with error 6.
std::int16_t askBitsPerWord(TextConsole& console);
// The MenuScreen until the answer is empty, "EXIT" or "exit".
MenuChoice askMenuChoice(TextConsole& console);
// The SpeedScreen until the keyer speed is accepted.
std::int16_t askKeyerSpeed(TextConsole& console);
// The RatioScreen until the ratio is accepted. An entry beyond single precision ends with
// error 6.
float askSpeedRatio(TextConsole& console);

}  // namespace copyspeed
