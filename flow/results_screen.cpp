#include "flow/results_screen.hpp"

#include <array>
#include <cstddef>

#include "speed/result_lines.hpp"

namespace copyspeed {
namespace {

// Each line of the results has a row of its own, with an empty row between.
constexpr std::array<int, RESULT_LINE_COUNT> RESULT_ROWS = {11, 13, 15, 17, 19};

}  // namespace

void showResultsScreen(TextConsole& console, const CopyTally& tally,
                       const MeasurementSettings& settings, const SpeedFigures& figures) {
    const auto lines = resultLines(tally, settings, figures);
    for (std::size_t i = 0; i < RESULT_LINE_COUNT; ++i) {
        locateAt(console, RESULT_ROWS[i], 1);
        console.printLine(lines[i]);
    }
    locateAt(console, 21, 1);
    console.promptedInput("Touch <CR> to proceed. ", ItemKind::text);
}

}  // namespace copyspeed
