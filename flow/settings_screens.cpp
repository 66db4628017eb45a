/*
 * Shows the settings screens and returns each answer by value, keeping no state between calls. A
 * number goes from the console to a reader such as readKeyerSpeed, which gives a value with a
 * verdict. An overflow is made fatal by settle; for the keyer speed and the ratio any other
 * refusal draws the screen again.
 */
#include "flow/settings_screens.hpp"

#include <string>
#include <string_view>

namespace copyspeed {
namespace {

// Every entry of these screens has the prompt of one blank.
constexpr std::string_view PLAIN_PROMPT = " ";

// The value is still an Extended here. Narrowing it is left to the readers, so that one too large
// can be told from one out of range.
Extended numberEntry(TextConsole& console) {
    return console.promptedInput(PLAIN_PROMPT, ItemKind::number).number;
}

// The entry's value once the setting takes it; error 6 when it is too large for its storage.
template <typename Value>
SettingEntry<Value> settle(TextConsole& console, SettingEntry<Value> entry, FatalPlace place) {
    // Only the overflow is dealt with here; other verdicts go back with the entry, for the
    // caller's loop to act on.
    if (entry.verdict == EntryVerdict::overflow) {
        console.reportFatalError(ERROR_OVERFLOW, place);
    }
    return entry;
}

void showMenu(TextConsole& console, bool with_notice) {
    console.clearScreen();
    // The question keeps row 12 with or without the notice, so the menu does not jump when it is
    // shown again.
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
    // Seven lines from row 12 end on row 18, which leaves the prompt row 19 of the 25.
    locateAt(console, 12, 1);
    for (const std::string_view line : RATIO_SCREEN_LINES) {
        console.printText(line);
        console.endLine();
    }
}

}  // namespace

std::int16_t askBitsPerWord(TextConsole& console) {
    console.clearScreen();
    writeLineAt(console, 12, 1,
                "Enter bits per word. (PARIS = 50) is standard.     <CR> = default = 50");
    writeLineAt(console, 14, 1, "<CR> means: Touch CARRIAGE RETURN or ENTER key.");
    // There is no loop and the verdict is not looked at again, so readBitsPerWord has to give a
    // usable value for every entry that fits, the empty one included.
    return settle(console, readBitsPerWord(numberEntry(console)), FatalPlace::bits_per_word_entry)
        .value;
}

MenuChoice askMenuChoice(TextConsole& console) {
    bool with_notice = false;
    for (;;) {
        showMenu(console, with_notice);
        const std::string answer = console.promptedInput(PLAIN_PROMPT, ItemKind::text).text;
        if (answer.empty()) {
            return MenuChoice::calculate;
        }
        // Only these two spellings leave; Exit sets the notice and asks again.
        if (answer == "EXIT" || answer == "exit") {
            return MenuChoice::exit;
        }
        with_notice = true;
    }
}

std::int16_t askKeyerSpeed(TextConsole& console) {
    // Declared outside the loop because the loop condition reads its verdict.
    SettingEntry<std::int16_t> speed;
    do {
        showSpeedScreen(console);
        speed =
            settle(console, readKeyerSpeed(numberEntry(console)), FatalPlace::keyer_speed_entry);
    } while (speed.verdict != EntryVerdict::accepted);
    return speed.value;
}

float askSpeedRatio(TextConsole& console) {
    SettingEntry<float> ratio;
    do {
        showRatioScreen(console);
        // An overflow does not get as far as the loop condition, so a repeated screen means a
        // ratio that fits in a float but was refused.
        ratio =
            settle(console, readSpeedRatio(numberEntry(console)), FatalPlace::speed_ratio_entry);
    } while (ratio.verdict != EntryVerdict::accepted);
    return ratio.value;
}

}  // namespace copyspeed
