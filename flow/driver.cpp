#include "flow/driver.hpp"

#include <string>

#include "copy/copy_check.hpp"
#include "copy/copy_entry.hpp"
#include "copy/legal_characters.hpp"
#include "flow/settings.hpp"
#include "flow/version.hpp"
#include "speed/speed_figures.hpp"
#include "speed/tally.hpp"

namespace copyspeed {
namespace {

// Everything a run keeps from its start to its end.
struct RunState {
    MeasurementSettings settings;
    LegalCharacterList legal_characters;
    CopyText copy_text;
    CopyCells copy_cells;
    std::int16_t copy_length = 0;
    CopyTally tally;
    SpeedFigures figures;
};

enum class MeasurementEnd : std::uint8_t { to_title, to_menu };

MeasurementEnd measureFromMenu(TextConsole& console, RunState& state) {
    if (askMenuChoice(console) == MenuChoice::exit) {
        endProgram();
    }
    askSpeedSettings(console, state.settings);
    if (enterCopy(console, state.copy_text, state.copy_cells) == CopyEntryOutcome::abandoned) {
        return MeasurementEnd::to_title;
    }
    if (checkCopy(console, state.copy_text, state.copy_cells, state.copy_length,
                  state.legal_characters) == CopyCheckOutcome::illegal) {
        return MeasurementEnd::to_menu;
    }
    state.tally = tallyCopy(console, state.copy_cells, state.copy_length);
    state.figures = computeSpeedFigures(state.tally, state.settings);
    showResultsScreen(console, state.tally, state.settings, state.figures);
    return MeasurementEnd::to_title;
}

[[noreturn]] void run(TextConsole& console) {
    console.setColors(7, 0, 0);
    RunState state;
    loadLegalCharacters(state.legal_characters);
    state.settings.speed_ratio = 0.0F;
    for (;;) {
        showTitleScreen(console);
        askBitsPerWord(console, state.settings);
        while (measureFromMenu(console, state) == MeasurementEnd::to_menu) {
        }
    }
}

}  // namespace

void showTitleScreen(TextConsole& console) {
    console.clearScreen();
    writeLineAt(console, 8, 16, "COPYSPEED  -  measures the speed of Morse code copy");
    writeLineAt(console, 9, 35, "Written by");
    writeLineAt(console, 10, 31, "the copyspeed developers");
    writeLineAt(console, 11, 31, "Free software");
    writeLineAt(console, 12, 29, "under the MIT licence");
    writeLineAt(console, 13, 34, "Report problems in its issue tracker");
    writeLineAt(console, 14, 29, std::string("Version ") + VERSION + " of " + RELEASE_DATE);
    writeLineAt(console, 17, 10, "Push CTRL + BREAK  key combination for immed exit at any time.");
    writeLineAt(console, 20, 28, "Touch any key to proceed:");
    for (;;) {
        console.checkBreak();
        if (console.keyWaiting()) {
            break;
        }
    }
    console.readKey();
}

void runProgram(Terminal& terminal) {
    TextConsole console(terminal);
    try {
        run(console);
    } catch (const ProgramEnd&) {
        terminal.finish(console.screen());
    }
}

}  // namespace copyspeed
