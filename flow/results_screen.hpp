#pragma once

#include "console/text_console.hpp"
#include "speed/measurement_settings.hpp"
#include "speed/speed_figures.hpp"
#include "speed/tally.hpp"

namespace copyspeed {

// The ResultsScreen, drawn under the check's "All input is legal." without clearing; waits for
// Enter.
void showResultsScreen(TextConsole& console, const CopyTally& tally,
                       const MeasurementSettings& settings, const SpeedFigures& figures);

}  // namespace copyspeed
