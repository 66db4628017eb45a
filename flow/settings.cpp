/*
 * Asks for the settings of a measurement and stores them in the caller's MeasurementSettings. Each
 * number is narrowed to its storage type before its range is looked at: one too large for the type
 * is a fatal overflow, while a speed or ratio merely out of range brings its screen back. The
 * speed ratio is kept from one call to the next only if the same object is passed in again.
 */
#include "flow/settings.hpp"

#include <cmath>
#include <optional>

namespace copyspeed {
namespace {

// Places reported with a fatal overflow.
constexpr int PLACE_BITS_PER_WORD = 1201;
constexpr int PLACE_KEYER_SPEED = 1202;
constexpr int PLACE_SPEED_RATIO = 1203;

EntryItem plainEntry(TextConsole& console, ItemKind kind) {
    return console.promptedInput(" ", EntryOptions{}, kind);
}

// Rounding comes before the range check of the caller: 4.6 becomes 5 and passes as a keyer speed,
// while 40000 does not fit in 16 bits and is fatal. The dereference at the end relies on
// reportFatalError not returning.
std::int16_t integerEntry(TextConsole& console, int place) {
    const std::optional<std::int16_t> value =
        roundToInt16(plainEntry(console, ItemKind::number).number);
    if (!value) {
        console.reportFatalError(ERROR_OVERFLOW, place);
    }
    return *value;
}

void showMenu(TextConsole& console, bool with_notice) {
    console.clearScreen();
    if (with_notice) {
        writeLineAt(console, 10, 1, "You must enter either a carriage return or the word 'EXIT'.");
    }
    writeLineAt(console, 12, 1, "Do you wish to produce calculations or exit the program?");
    console.printText("Enter either <CR> for calculations or 'EXIT'");
    console.endLine();
}

void showSpeedScreen(TextConsole& console) {
    console.clearScreen();
    writeLineAt(console, 12, 1, "Enter computer cw program average speed setting - (Alt W speed.)");
    console.printText("This must be an integer from 5 thru 100.");
    console.endLine();
}

constexpr std::string_view RATIO_SCREEN_LINES[] = {
    "Enter  ACTUAL / REQUESTED   speed ratio.  Use a decimal point.",
    "(No. of times PARIS in 60 seconds.) / Requested computer speed.",
    "For example: Actual speed   58.0 wpm",
    "                            ----       then ratio = .96666667",
    "          Requested speed    60",
    " ",
    "You only have to enter this once per program execution.",
};

void showRatioScreen(TextConsole& console) {
    console.clearScreen();
    locateAt(console, 12, 1);
    for (const std::string_view line : RATIO_SCREEN_LINES) {
        console.printText(line);
        console.endLine();
    }
}

}  // namespace

void askBitsPerWord(TextConsole& console, MeasurementSettings& settings) {
    console.clearScreen();
    writeLineAt(console, 12, 1,
                "Enter bits per word. (PARIS = 50) is standard.     <CR> = default = 50");
    writeLineAt(console, 14, 1, "<CR> means: Touch CARRIAGE RETURN or ENTER key.");
    const std::int16_t value = integerEntry(console, PLACE_BITS_PER_WORD);
    // An entry that is empty or rounds to 0, such as 0.4, takes the default of 50.
    settings.bits_per_word = value == 0 ? DEFAULT_BITS_PER_WORD : value;
}

MenuChoice askMenuChoice(TextConsole& console) {
    bool with_notice = false;
    for (;;) {
        showMenu(console, with_notice);
        const std::string answer = plainEntry(console, ItemKind::text).text;
        if (answer.empty()) {
            return MenuChoice::calculate;
        }
        // The match is exact, so Exit brings the menu back with the notice.
        if (answer == "EXIT" || answer == "exit") {
            return MenuChoice::exit;
        }
        with_notice = true;
    }
}

void askSpeedSettings(TextConsole& console, MeasurementSettings& settings) {
    // Both limits are accepted themselves: 5 and 100 end the loop, 4 and 101 ask again.
    do {
        showSpeedScreen(console);
        settings.keyer_speed = integerEntry(console, PLACE_KEYER_SPEED);
    } while (settings.keyer_speed < KEYER_SPEED_MIN || settings.keyer_speed > KEYER_SPEED_MAX);

    // An accepted ratio is at least 0.1 and so never falls under the limit of 0.01; the initial 0
    // does, which brings the question up the first time.
    if (std::fabs(settings.speed_ratio) < SPEED_RATIO_UNSET_LIMIT) {
        do {
            showRatioScreen(console);
            settings.speed_ratio = toFloat(plainEntry(console, ItemKind::number).number);
            // Must stand before the range test, which would take infinity for an ordinary refusal
            // and ask again. An entry of 1E39 is past single precision and ends here.
            if (std::isinf(settings.speed_ratio)) {
                console.reportFatalError(ERROR_OVERFLOW, PLACE_SPEED_RATIO);
            }
        } while (settings.speed_ratio < SPEED_RATIO_MIN || settings.speed_ratio > SPEED_RATIO_MAX);
    }

    // One product of a 16-bit integer and a single is exact in 64 bits; it is rounded once.
    settings.effective_speed = toFloat(
        multiply(extendedFromInt(settings.keyer_speed), extendedFromDouble(settings.speed_ratio)));
}

}  // namespace copyspeed
