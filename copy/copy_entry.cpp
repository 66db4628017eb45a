/*
 * Leads the user through typing a copy and confirming it. Each pass of enterCopy starts from empty
 * text, shows the instructions, gathers lines until the end marker and shows the joined result for
 * approval; a refusal starts a new pass. A line that is too long for the remaining room ends the
 * entry altogether after a message.
 */
#include "copy/copy_entry.hpp"

#include <string>

namespace copyspeed {
namespace {

constexpr std::string_view END_MARKER = "*";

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

template <std::size_t N>
void showLinesFromRow2(TextConsole& console, const std::string_view (&lines)[N]) {
    console.clearScreen();
    locateAt(console, 2, 1);
    for (const std::string_view line : lines) {
        console.printText(line);
        console.endLine();
    }
}

enum class LinesOutcome : std::uint8_t { ended, overflow };

LinesOutcome readCopyLines(TextConsole& console, CopyText& copy_text) {
    for (;;) {
        const std::string line = console.lineInput();
        // Tested before the limit, so a copy that is already full can still be ended.
        if (line == END_MARKER) {
            return LinesOutcome::ended;
        }
        // The limit itself is allowed: 1990 characters plus a line of 10 make 2000 and pass, a
        // line of 11 overflows. The line that overflows is not added.
        if (line.size() + copy_text.size() > static_cast<std::size_t>(COPY_LIMIT)) {
            return LinesOutcome::overflow;
        }
        copy_text += line;
    }
}

bool verifyCopy(TextConsole& console, const CopyText& copy_text) {
    showLinesFromRow2(console, VERIFY_INSTRUCTIONS);
    locateAt(console, 7, 1);
    console.printText(copy_text);
    console.endLine();
    console.endLine();
    const std::string answer =
        console.promptedInput("Input copy OK? ", EntryOptions{}, ItemKind::text).text;
    // Only these two spellings confirm; "Yes" or an empty answer starts the entry again.
    return answer == "yes" || answer == "YES";
}

void showOverflow(TextConsole& console) {
    console.clearScreen();
    locateAt(console, 8, 1);
    console.printText("Copy has exceeded 2000 chars. Abend.");
    console.endLine();
    console.printText("Start all over. Touch any key.");
    for (;;) {
        console.checkBreak();
        if (console.keyWaiting()) {
            break;
        }
    }
    console.readKey();
}

}  // namespace

CopyEntryOutcome enterCopy(TextConsole& console, CopyText& copy_text, CopyCells& copy_cells) {
    for (;;) {
        // The cells are only blanked here; on confirmation the copy is in copy_text and the caller
        // still has to fill them.
        copy_cells.cells.fill(' ');
        copy_text.clear();
        showLinesFromRow2(console, ENTRY_INSTRUCTIONS);
        if (readCopyLines(console, copy_text) == LinesOutcome::overflow) {
            showOverflow(console);
            return CopyEntryOutcome::abandoned;
        }
        if (verifyCopy(console, copy_text)) {
            return CopyEntryOutcome::confirmed;
        }
    }
}

}  // namespace copyspeed
