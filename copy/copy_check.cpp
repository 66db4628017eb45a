#include "copy/copy_check.hpp"

namespace copyspeed {

CopyCheckOutcome checkCopy(TextConsole& console, const CopyText& copy_text, CopyCells& copy_cells,
                           std::int16_t& copy_length, const LegalCharacterList& legal) {
    bool illegal_flag = false;
    copy_length = static_cast<std::int16_t>(copy_text.size());
    for (int i = 1; i <= copy_length; ++i) {
        copy_cells[i] = copy_text[i - 1];
    }
    console.clearScreen();
    locateAt(console, 9, 1);
    for (int i = 1; i <= copy_length; ++i) {
        if (!isLegalCharacter(legal, copy_cells[i])) {
            console.printText("The ");
            console.printNumber(i);
            console.printText("th character is illegal.");
            console.endLine();
            illegal_flag = true;
        }
    }
    if (!illegal_flag) {
        console.printText("All input is legal.");
        console.endLine();
        return CopyCheckOutcome::legal;
    }
    console.printText(" TEXT IS: ");
    console.endLine();
    console.printText(" ");
    console.printText(copy_text);
    console.endLine();
    console.endLine();
    console.printText("<CR> to continue.");
    console.endLine();
    console.promptedInput(" ", EntryOptions{}, ItemKind::text);
    return CopyCheckOutcome::illegal;
}

}  // namespace copyspeed
