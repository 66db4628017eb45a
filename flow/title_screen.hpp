#pragma once

#include "console/text_console.hpp"

namespace copyspeed {

// The TitleScreen; any key goes on.
void showTitleScreen(TextConsole& console);

}  // namespace copyspeed
