#include "flow/driver.hpp"

#include <variant>

#include "console/text_console.hpp"
#include "flow/check_screen.hpp"
#include "flow/copy_entry.hpp"
#include "flow/results_screen.hpp"
#include "flow/settings_screens.hpp"
#include "flow/title_screen.hpp"
#include "speed/speed_figures.hpp"
#include "speed/tally.hpp"

namespace copyspeed {
namespace {

// What a run keeps from one measurement to the next.
struct RunState {
    MeasurementSettings settings;
    CopyText copy;
};

enum class MeasurementEnd : std::uint8_t { to_title, to_menu };

MeasurementEnd measureFromMenu(TextConsole& console, RunState& state) {
    if (askMenuChoice(console) == MenuChoice::exit) {
        endProgram();
    }
    askSpeedSettings(console, state.settings);
    if (enterCopy(console, state.copy) == CopyEntryOutcome::abandoned) {
        return MeasurementEnd::to_title;
    }
    if (checkCopy(console, state.copy) == CopyCheckOutcome::illegal) {
        return MeasurementEnd::to_menu;
    }
    const auto tally = tallyCopy(state.copy);
    if (const auto* overflow = std::get_if<TallyOverflow>(&tally)) {
        console.reportFatalError(ERROR_OVERFLOW, overflow->place);
    }
    const auto& counts = std::get<CopyTally>(tally);
    showResultsScreen(console, counts, state.settings, computeSpeedFigures(counts, state.settings));
    return MeasurementEnd::to_title;
}

[[noreturn]] void run(TextConsole& console) {
    console.setColors(7, 0, 0);
    RunState state;
    for (;;) {
        showTitleScreen(console);
        askBitsPerWord(console, state.settings);
        while (measureFromMenu(console, state) == MeasurementEnd::to_menu) {
        }
    }
}

}  // namespace

int runProgram(Terminal& terminal) {
    TextConsole console(terminal);
    try {
        run(console);
    } catch (const ProgramEnd&) {
        return terminal.finish(console.screen());
    }
}

}  // namespace copyspeed
