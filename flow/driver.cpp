/*
 * Runs the cycle of title, bits per word, menu, settings, copy entry, check, tally and results.
 * The cycle has no exit of its own: the program ends by a ProgramEnd exception, which unwinds to
 * runProgram. RunState outlives each measurement, so the speed ratio is kept while bits per word
 * is asked again after each title.
 */
#include "flow/driver.hpp"

#include <cstdint>
#include <optional>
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
    std::int16_t bits_per_word = DEFAULT_BITS_PER_WORD;
    std::optional<float> speed_ratio;  // asked at the run's first measurement only
    CopyText copy;
};

enum class MeasurementEnd : std::uint8_t { to_title, to_menu };

// An illegal copy leads back to the menu with bits per word kept; an abandoned or a finished one
// leads back to the title.
MeasurementEnd measureFromMenu(TextConsole& console, RunState& state) {
    if (askMenuChoice(console) == MenuChoice::exit) {
        endProgram();
    }
    const std::int16_t keyer_speed = askKeyerSpeed(console);
    if (!state.speed_ratio) {
        state.speed_ratio = askSpeedRatio(console);
    }
    const MeasurementSettings settings =
        measurementSettings(state.bits_per_word, keyer_speed, *state.speed_ratio);
    if (enterCopy(console, state.copy) == CopyEntryOutcome::abandoned) {
        return MeasurementEnd::to_title;
    }
    if (checkCopy(console, state.copy) == CopyCheckOutcome::illegal) {
        return MeasurementEnd::to_menu;
    }
    const auto tally = tallyCopy(state.copy);
    // The std::get below relies on the fatal error not returning, since it throws when the variant
    // holds the overflow.
    if (const auto* overflow = std::get_if<TallyOverflow>(&tally)) {
        console.reportFatalError(ERROR_OVERFLOW, overflow->place);
    }
    const auto& counts = std::get<CopyTally>(tally);
    showResultsScreen(console, counts, settings, computeSpeedFigures(counts, settings));
    return MeasurementEnd::to_title;
}

[[noreturn]] void run(TextConsole& console) {
    console.setColours(7, 0, 0);
    RunState state;
    for (;;) {
        showTitleScreen(console);
        state.bits_per_word = askBitsPerWord(console);
        // The body is empty because the condition does the work, one measurement per pass.
        while (measureFromMenu(console, state) == MeasurementEnd::to_menu) {
        }
    }
}

}  // namespace

int runProgram(Terminal& terminal) {
    TextConsole console(terminal);
    try {
        // The console is declared outside the try block, so its last screen still exists when the
        // handler passes it on.
        run(console);
    } catch (const ProgramEnd&) {
        return terminal.finish(console.screen());
    }
}

}  // namespace copyspeed
