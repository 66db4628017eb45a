/*
 * Takes the copy line by line, shows it for verification and reports how the entry ended. Reading
 * fills the caller's text and verification shows that same text. A refused verification goes round
 * again in here, while an overflow leaves for good, so the caller must go by the outcome and not
 * by what the text holds.
 */
#include "flow/copy_entry.hpp"

#include <string>

#include "copy/check_lines.hpp"

namespace copyspeed {
namespace {

constexpr std::string_view ENTRY_INSTRUCTIONS[] = {
    "Enter the contestant's lines of copy, including multiple spaces.",
    "Take as many separate lines as necessary.",
    "Enter as many as 80 characters per line.",
    "For multiple line input, change lines in the MIDDLE of a word.",
    "Signify end of input with 1 asterisk on a separate line.",
};

constexpr std::string_view VERIFY_INSTRUCTIONS[] = {
    "Please verify that the copy which appears",
    "below is correct in every detail.",
    "Enter 'YES' to proceed. Else, start all over.",
};

// N is deduced from the array, so lists of different lengths need no count. Five entry lines fill
// rows 2 to 6 and three verify lines rows 2 to 4, which leaves row 7 free for the copy.
template <std::size_t N>
void showLinesFromRow2(TextConsole& console, const std::string_view (&lines)[N]) {
    console.clearScreen();
    locateAt(console, 2, 1);
    for (const std::string_view line : lines) {
        console.printText(line);
        console.endLine();
    }
}

// The lines of copy up to the end marker; false when one would pass the limit.
bool readCopyLines(TextConsole& console, CopyText& copy) {
    for (;;) {
        // The break leaves only the switch, so an appended line leads to the next wait for input.
        switch (addCopyLine(copy, console.lineInput())) {
            case CopyLineOutcome::appended:
                break;
            case CopyLineOutcome::end_marker:
                return true;
            case CopyLineOutcome::over_limit:
                return false;
        }
    }
}

bool verifyCopy(TextConsole& console, const CopyText& copy) {
    showLinesFromRow2(console, VERIFY_INSTRUCTIONS);
    locateAt(console, 7, 1);
    console.printText(copy);
    console.endLine();
    console.endLine();
    const std::string answer = console.promptedInput("Input copy OK? ", ItemKind::text).text;
    // Only these two spellings confirm; "Yes", "y" or an empty answer makes enterCopy start again.
    return answer == "yes" || answer == "YES";
}

void showOverflow(TextConsole& console) {
    console.clearScreen();
    locateAt(console, 8, 1);
    console.printText(copyTooLongLine());
    console.endLine();
    console.printText("Start all over. Touch any key.");
    waitForAnyKey(console);
}

}  // namespace

CopyEntryOutcome enterCopy(TextConsole& console, CopyText& copy) {
    for (;;) {
        // Without this, the lines of a refused copy would stay in front of the new ones.
        copy.clear();
        showLinesFromRow2(console, ENTRY_INSTRUCTIONS);
        if (!readCopyLines(console, copy)) {
            showOverflow(console);
            return CopyEntryOutcome::abandoned;
        }
        if (verifyCopy(console, copy)) {
            return CopyEntryOutcome::confirmed;
        }
    }
}

}  // namespace copyspeed
