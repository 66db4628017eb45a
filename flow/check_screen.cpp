/*
 * Checks a copy and reports from row 9 of a cleared screen. A legal copy returns at once with its
 * verdict left standing; an illegal one is shown in full and held until an entry is made, whose
 * text is ignored.
 */
#include "flow/check_screen.hpp"

#include <cstddef>
#include <vector>

#include "copy/check_lines.hpp"
#include "copy/copy_check.hpp"

namespace copyspeed {

CopyCheckOutcome checkCopy(TextConsole& console, std::string_view copy) {
    const std::vector<std::size_t> illegal = illegalPositions(copy);
    console.clearScreen();
    locateAt(console, 9, 1);
    // With no illegal position this prints nothing, which puts the legal verdict on row 9.
    for (const std::size_t index : illegal) {
        console.printLine(illegalPositionLine(index));
    }
    if (illegal.empty()) {
        console.printText(ALL_INPUT_LEGAL);
        console.endLine();
        return CopyCheckOutcome::legal;
    }
    console.printText(" TEXT IS: ");
    console.endLine();
    console.printText(" ");
    console.printText(copy);
    console.endLine();
    console.endLine();
    console.printText("<CR> to continue.");
    console.endLine();
    console.promptedInput(" ", ItemKind::text);
    return CopyCheckOutcome::illegal;
}

}  // namespace copyspeed
