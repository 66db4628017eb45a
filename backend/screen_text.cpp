/*
 * Turns screen cells into plain UTF-8 text, row by row, leaving their colours out.
 */
#include "backend/screen_text.hpp"

#include "encoding/code_page.hpp"

namespace copyspeed {

void appendRowText(const Screen& screen, int row, int columns, std::string& out) {
    int end = columns;
    // Scanning from the right keeps the blanks between glyphs; a wholly blank row brings `end` to
    // 0.
    while (end > 0 && isShownAsBlank(screen.at(row, end).code)) {
        --end;
    }
    for (int column = 1; column <= end; ++column) {
        out += glyphUtf8(screen.at(row, column).code);
    }
}

std::string screenAsText(const Screen& screen) {
    std::string text;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        appendRowText(screen, row, SCREEN_COLUMNS, text);
        text += '\n';
    }
    return text;
}

}  // namespace copyspeed
