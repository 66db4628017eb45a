#pragma once

#include <array>
#include <cstddef>

#include "lines/print_item.hpp"
#include "speed/measurement_settings.hpp"
#include "speed/speed_figures.hpp"
#include "speed/tally.hpp"

namespace copyspeed {

inline constexpr std::size_t RESULT_LINE_COUNT = 5;

// The results of a measurement as the operator reads them: the three counts, the time to send
// the copy, the apparent and the actual speed, and the keyer's speed setting.
std::array<PrintLine, RESULT_LINE_COUNT> resultLines(const CopyTally& tally,
                                                     const MeasurementSettings& settings,
                                                     const SpeedFigures& figures);

}  // namespace copyspeed
