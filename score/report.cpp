/*
 * Turns the score of one copy into the text lines, the CSV row or the JSON line of the run. CSV
 * and JSON draw on the same helpers for figures, grade and positions, so the two agree on values
 * and column order; the text is built apart, from the lines of the screens. The name arrays and
 * the functions that fill their values are matched by position alone and must be changed together.
 * Report picks the format: opening comes once, ahead of the first file, and fileOutput then gives
 * each file's share. Codes of a copy pass through shownCodes to become UTF-8 before they are
 * printed.
 */
#include "score/report.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include "command/fields.hpp"
#include "copy/check_lines.hpp"
#include "encoding/code_page.hpp"
#include "lines/fatal_error.hpp"
#include "lines/print_item.hpp"
#include "numbers/number_format.hpp"
#include "numbers/shortest_decimal.hpp"
#include "speed/result_lines.hpp"

namespace copyspeed {
namespace {

// The figures of a row, in the order of the columns after file and status.
constexpr std::array<std::string_view, 7> FIGURE_NAMES = {
    "bits", "words", "characters", "minutes", "apparent_wpm", "actual_wpm", "keyboard_wpm",
};
using Figures = std::array<std::optional<std::string>, FIGURE_NAMES.size()>;

// Kept apart from FIGURE_NAMES because its JSON value is an array, not a single figure or null.
constexpr std::string_view POSITIONS_NAME = "illegal_positions";

// The grade's columns, after the positions.
constexpr std::array<std::string_view, 4> GRADE_NAMES = {
    "errors",
    "solid_characters",
    "needed_characters",
    "passed",
};
using GradeCells = std::array<std::optional<std::string>, GRADE_NAMES.size()>;

// The numbers of a graded copy's cells; `passed` in the words of the format.
GradeCells gradeCells(const CopyScore& score, std::string_view yes, std::string_view no) {
    // A copy without a grade still yields four empty cells, so its row keeps the width of the
    // others; CSV leaves them blank and JSON writes null.
    if (!score.grade) {
        return {};
    }
    const Grade& grade = *score.grade;
    // In the order of GRADE_NAMES. The caller's words for `passed` are "yes" and "no" in CSV, and
    // "true" and "false" in JSON, where they go in unquoted as literals.
    return {std::to_string(grade.errors), std::to_string(grade.solid_characters),
            std::to_string(grade.needed_characters), std::string(grade.passed ? yes : no)};
}

// These words are part of the CSV and JSON output, so changing one changes what readers of that
// output see. The last status leaves the switch and shares the final return, which gives the
// function a result on each path.
std::string_view statusWord(CopyStatus status) {
    switch (status) {
        case CopyStatus::legal:
            return "legal";
        case CopyStatus::illegal:
            return "illegal";
        case CopyStatus::too_long:
            return "too-long";
        case CopyStatus::overflow:
            return "overflow";
        case CopyStatus::unreadable:
            break;
    }
    return "unreadable";
}

std::string withoutTrailingBlanks(std::string text) {
    // For "AB  " the last other character is at 1 and the text is cut from 2. When there are only
    // blanks the search gives npos, and npos + 1 wraps to 0, which clears the text.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The speeds with the screen's three decimals, rounded as the screen rounds them.
std::string speedDigits(float speed) {
    constexpr int SPEED_DECIMALS = 3;
    return formatFixed(speed, SPEED_DECIMALS);
}

// The values stand in the order of FIGURE_NAMES. A copy that is not legal has no figures, so all
// seven stay empty instead of showing zeros. The last value is the keyer speed setting itself, not
// a measurement, and is thus the same for each legal copy of a run.
Figures figuresOf(const CopyScore& score, const MeasurementSettings& settings) {
    if (score.status != CopyStatus::legal) {
        return {};
    }
    return {
        std::to_string(score.tally.bit_count),       std::to_string(score.tally.word_count),
        std::to_string(score.tally.character_count), shortestDecimal(score.figures.copy_minutes),
        speedDigits(score.figures.apparent_wpm),     speedDigits(score.figures.actual_wpm),
        std::to_string(settings.keyer_speed),
    };
}

// Counted from 1; none where the copy is legal or was not checked.
std::vector<std::size_t> positionsOf(const CopyScore& score) {
    std::vector<std::size_t> positions;
    if (score.status == CopyStatus::illegal) {
        // The score holds indexes from 0: 0 and 6 become the positions 1 and 7.
        for (const std::size_t index : score.illegal_positions) {
            positions.push_back(index + 1);
        }
    }
    return positions;
}

// The details' columns, after the grade's.
constexpr std::array<std::string_view, 3> DETAIL_NAMES = {
    "errors_by_minute",
    "confusions",
    "solid_from",
};

// The aligned view's pieces: each at most this many columns after its label.
constexpr std::size_t VIEW_COLUMNS = 72;
// The three labels are all 8 characters long, which keeps the columns of the rows below one
// another.
constexpr std::string_view SENT_LABEL = "Sent  : ";
constexpr std::string_view COPY_LABEL = "Copy  : ";
constexpr std::string_view MARKS_LABEL = "Marks : ";

// The counts 2, 0 and 1 give "2 0 1"; no counts give an empty text.
std::string joined(const std::vector<std::int32_t>& counts) {
    std::string text;
    for (const std::int32_t count : counts) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(count);
    }
    return text;
}

// A cell that a spreadsheet would take for a formula gets a leading apostrophe, as a name does.
std::string notAFormula(std::string text) {
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '@')) {
        text.insert(0, 1, '\'');
    }
    return text;
}

// The confusions as the CSV and the roster list them: "S>C:N" items separated by blanks.
std::string confusionItems(const GradeDetails& details) {
    std::string items;
    for (const Confusion& confusion : orderedConfusions(details)) {
        if (!items.empty()) {
            items += ' ';
        }
        // A view of the single code, so that the function for whole texts serves for one
        // character; the length of 1 makes a closing zero byte unnecessary.
        items += shownCodes(std::string_view(&confusion.sent, 1));
        items += '>';
        items += shownCodes(std::string_view(&confusion.copied, 1));
        items += ':';
        items += std::to_string(confusion.count);
    }
    return items;
}

void appendDetailCells(std::vector<std::string>& cells, const CopyScore& score) {
    if (!score.details) {
        // As many empty cells as there are detail columns, to keep the row as wide as the header.
        cells.insert(cells.end(), DETAIL_NAMES.size(), "");
        return;
    }
    cells.push_back(joined(score.details->errors_by_minute));
    cells.push_back(confusionItems(*score.details));
    cells.push_back(score.details->solid_from ? std::to_string(*score.details->solid_from) : "");
}

void appendDetailFields(std::string& line, const CopyScore& score) {
    if (!score.details) {
        // All four keys stay in the object with null, so each line of a detailed run has the same
        // keys. The alignment is given in JSON but has no column in the CSV.
        line += R"(,"errors_by_minute":null,"confusions":null,"solid_from":null,"alignment":null)";
        return;
    }
    const GradeDetails& details = *score.details;
    line += R"(,"errors_by_minute":[)";
    for (std::size_t i = 0; i < details.errors_by_minute.size(); ++i) {
        line += i > 0 ? "," : "";
        line += std::to_string(details.errors_by_minute[i]);
    }
    line += R"(],"confusions":[)";
    bool first = true;
    for (const Confusion& confusion : orderedConfusions(details)) {
        line += first ? R"({"sent":)" : R"(,{"sent":)";
        first = false;
        // A code is one byte of the code page and may not be valid UTF-8 by itself, so it is
        // turned into its glyph before it is quoted for JSON.
        appendJsonString(line, shownCodes(std::string_view(&confusion.sent, 1)));
        line += R"(,"copied":)";
        appendJsonString(line, shownCodes(std::string_view(&confusion.copied, 1)));
        line += R"(,"count":)";
        line += std::to_string(confusion.count);
        line += '}';
    }
    line += R"(],"solid_from":)";
    line += details.solid_from ? std::to_string(*details.solid_from) : "null";
    line += R"(,"alignment":{"sent":)";
    appendJsonString(line, shownCodes(details.view.sent));
    line += R"(,"copy":)";
    appendJsonString(line, shownCodes(details.view.copy));
    line += R"(,"marks":)";
    // The marks go in as they stand, without the conversion that the two rows of codes need.
    appendJsonString(line, details.view.marks);
    line += "}";
}

}  // namespace

// For callers that have no text of their own to append to.
std::string shownCodes(std::string_view codes) {
    std::string shown;
    appendShownCodes(shown, codes);
    return shown;
}

void appendShownCodes(std::string& shown, std::string_view codes) {
    // A first estimate of one byte a code; a glyph can take more in UTF-8, and the string then
    // grows as needed.
    shown.reserve(shown.size() + codes.size());
    std::size_t from = 0;
    while (from < codes.size()) {
        // The codes that show as themselves a run at a time, then the glyph of the one after.
        const auto* const other = std::find_if(
            codes.begin() + static_cast<std::ptrdiff_t>(from), codes.end(),
            [](char code) { return !isShownAsItself(static_cast<std::uint8_t>(code)); });
        const auto run_end = static_cast<std::size_t>(other - codes.begin());
        shown.append(codes.substr(from, run_end - from));
        if (run_end < codes.size()) {
            shown += glyphUtf8(static_cast<std::uint8_t>(codes[run_end]));
        }
        // Steps past the code whose glyph was just added. With 5 codes and a special one at 2, the
        // first round adds codes 0 and 1 and the glyph, the second adds 3 and 4; run_end is then 5
        // and `from` becomes 6, which ends the loop.
        from = run_end + 1;
    }
}

// Sorts a copy and leaves the details as they are. The text, CSV and JSON outputs all take the
// confusions from here and so list them in the same order.
std::vector<Confusion> orderedConfusions(const GradeDetails& details) {
    std::vector<Confusion> ordered = details.confusions;
    // UTF-8 orders as its code points do.
    const auto key = [](const Confusion& confusion) {
        // The count is negated to put the most frequent first: 5 comes before 2 because -5 is less
        // than -2. Ties go by the glyph sent, then by the glyph copied. The raw codes at the end
        // separate codes that share a glyph; std::sort does not keep the order of equal items, so
        // the key must settle each tie between different pairs.
        return std::make_tuple(
            -confusion.count, glyphUtf8(static_cast<std::uint8_t>(confusion.sent)),
            glyphUtf8(static_cast<std::uint8_t>(confusion.copied)),
            static_cast<std::uint8_t>(confusion.sent), static_cast<std::uint8_t>(confusion.copied));
    };
    std::sort(ordered.begin(), ordered.end(),
              [&key](const Confusion& a, const Confusion& b) { return key(a) < key(b); });
    return ordered;
}

// Cuts the view into ranges of columns that fit the width, preferably at a gap of the sent text.
// The same ranges are applied to all three rows, which must therefore be equally long. An empty
// view gives no pieces.
std::vector<ViewPiece> viewPieces(const AlignedView& view) {
    std::vector<ViewPiece> pieces;
    const std::size_t columns = view.marks.size();
    std::size_t from = 0;
    // A piece never starts at a gap: one within the window ends the piece before, and a cut of
    // 72 columns leaves none after it.
    while (from < columns) {
        // Holds when what is left fits in one piece: it runs to the end and the loop stops after
        // it.
        std::size_t end = columns;
        std::size_t next = columns;
        if (columns - from > VIEW_COLUMNS) {
            // The last gap within the first 73 columns, dropped; else 72 columns.
            end = from + VIEW_COLUMNS;
            next = end;
            // Goes backwards to find the last gap. It starts at the 73rd column because a gap
            // there still leaves a full piece of 72, and it stops before `from`, so a piece cannot
            // be empty. With 100 columns and gaps at 40 and 72, the pieces are 0 to 71 and 73 to
            // 99; with the gap at 40 alone, they are 0 to 39 and 41 to 99.
            for (std::size_t column = from + VIEW_COLUMNS; column > from; --column) {
                if (view.sent[column] == ' ') {
                    end = column;
                    next = column + 1;
                    break;
                }
            }
        }
        pieces.push_back({from, end - from});
        from = next;
    }
    return pieces;
}

namespace {

// A row of a piece of the view: its label, then its columns (as the codes show where `codes`),
// without trailing blanks.
std::string viewRow(std::string_view label, std::string_view row, const ViewPiece& piece,
                    bool codes) {
    // Cut by codes before any conversion: once shown as UTF-8, a code may take several bytes and
    // the piece's columns would no longer match.
    const std::string_view columns = row.substr(piece.from, piece.size);
    std::string line(label);
    if (codes) {
        appendShownCodes(line, columns);
    } else {
        line += columns;
    }
    // This can reach into the label: a marks row of blanks alone ends up as "Marks :".
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

}  // namespace

std::vector<std::string> detailLines(const GradeDetails& details) {
    std::vector<std::string> lines;
    const AlignedView& view = details.view;
    for (const ViewPiece& piece : viewPieces(view)) {
        // A blank line goes between pieces, not before the first.
        if (!lines.empty()) {
            lines.emplace_back();
        }
        lines.push_back(viewRow(SENT_LABEL, view.sent, piece, true));
        lines.push_back(viewRow(COPY_LABEL, view.copy, piece, true));
        lines.push_back(viewRow(MARKS_LABEL, view.marks, piece, false));
    }
    // Trimmed because without counts the line would end in the blank after the equals sign.
    lines.push_back(
        withoutTrailingBlanks("Errors by minute = " + joined(details.errors_by_minute)));
    std::string confusions;
    for (const Confusion& confusion : orderedConfusions(details)) {
        // The text form is "S>C N" with commas between the items, unlike the "S>C:N" and blanks of
        // confusionItems, so a change to one does not carry over to the other.
        confusions += confusions.empty() ? "" : ", ";
        confusions += shownCodes(std::string_view(&confusion.sent, 1));
        confusions += '>';
        confusions += shownCodes(std::string_view(&confusion.copied, 1));
        confusions += ' ';
        confusions += std::to_string(confusion.count);
    }
    lines.push_back("Confusions = " + (confusions.empty() ? std::string("none") : confusions));
    return lines;
}

// What the lines hold depends on the status: results, grade and details belong to a legal copy,
// while the other statuses give the messages that stand in their place.
std::vector<std::string> textLines(const CopyScore& score, const MeasurementSettings& settings) {
    std::vector<std::string> lines;
    switch (score.status) {
        case CopyStatus::legal:
            lines.emplace_back(ALL_INPUT_LEGAL);
            for (const PrintLine& line : resultLines(score.tally, settings, score.figures)) {
                lines.push_back(withoutTrailingBlanks(lineText(line)));
            }
            if (score.grade) {
                const Grade& grade = *score.grade;
                lines.push_back("Errors against the sent text = " + std::to_string(grade.errors));
                lines.push_back("Solid copy = " + std::to_string(grade.solid_characters) +
                                " characters, " + std::to_string(grade.needed_characters) +
                                " needed");
                lines.emplace_back(grade.passed ? "PASSED" : "NOT PASSED");
            }
            if (score.details) {
                // Taken by plain reference, so that each line can be moved out of the temporary
                // vector instead of being copied.
                for (std::string& line : detailLines(*score.details)) {
                    lines.push_back(std::move(line));
                }
            }
            break;
        case CopyStatus::illegal:
            // One line for each illegal character. The index is handed over as stored, from 0, not
            // as the number from 1 that positionsOf gives.
            for (const std::size_t index : score.illegal_positions) {
                lines.push_back(withoutTrailingBlanks(lineText(illegalPositionLine(index))));
            }
            break;
        case CopyStatus::overflow:
            // The copy passed the check of its characters and failed later, in the calculation, so
            // the line for legal input still comes before the error.
            lines.emplace_back(ALL_INPUT_LEGAL);
            lines.push_back(fatalErrorLine(ERROR_OVERFLOW, score.overflow_place));
            break;
        case CopyStatus::too_long:
            lines.push_back(copyTooLongLine());
            break;
        case CopyStatus::unreadable:
            break;
    }
    return lines;
}

// Has to be called with the same two flags as the rows, or the columns will not match. It names 10
// columns, 14 when graded and 17 with details; `details` has no effect without `graded`.
std::string csvHeader(bool graded, bool details) {
    std::string header = "file,status";
    for (const std::string_view name : FIGURE_NAMES) {
        header += ',';
        header += name;
    }
    header += ',';
    header += POSITIONS_NAME;
    if (graded) {
        for (const std::string_view name : GRADE_NAMES) {
            header += ',';
            header += name;
        }
    }
    if (graded && details) {
        for (const std::string_view name : DETAIL_NAMES) {
            header += ',';
            header += name;
        }
    }
    return header;
}

// The cells are raw text, with no quoting or escaping yet; csvRow adds what CSV needs. Their
// number depends on the two flags and not on the status of the copy.
std::vector<std::string> rowCells(std::string_view file, const CopyScore& score,
                                  const MeasurementSettings& settings, bool graded, bool details) {
    std::vector<std::string> cells = {std::string(file), std::string(statusWord(score.status))};
    for (const std::optional<std::string>& figure : figuresOf(score, settings)) {
        cells.push_back(figure.value_or(""));
    }
    std::string positions;
    // Separated by blanks so that all positions share one cell, as in "3 17".
    for (const std::size_t position : positionsOf(score)) {
        if (!positions.empty()) {
            positions += ' ';
        }
        positions += std::to_string(position);
    }
    cells.push_back(positions);
    if (graded) {
        for (const std::optional<std::string>& cell : gradeCells(score, "yes", "no")) {
            cells.push_back(cell.value_or(""));
        }
    }
    if (graded && details) {
        appendDetailCells(cells, score);
    }
    return cells;
}

std::string csvRow(std::string_view file, const CopyScore& score,
                   const MeasurementSettings& settings, bool graded, bool details) {
    const std::vector<std::string> cells = rowCells(file, score, settings, graded, details);
    // The file name has an escaping of its own, csvNameField, so the loop over the other cells
    // starts at 1.
    std::string row = csvNameField(cells.front());
    for (std::size_t i = 1; i < cells.size(); ++i) {
        row += ',';
        row += csvField(notAFormula(cells[i]));
    }
    return row;
}

std::string jsonLine(std::string_view file, const CopyScore& score,
                     const MeasurementSettings& settings, bool graded, bool details) {
    std::string line = "{\"file\":";
    appendJsonString(line, file);
    line += ",\"status\":";
    appendJsonString(line, statusWord(score.status));
    const Figures figures = figuresOf(score, settings);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        line += ",\"";
        line += FIGURE_NAMES.at(i);
        line += "\":";
        // The figures are already written as numbers, so they go in without quotes.
        line += figures.at(i).value_or("null");
    }
    line += ",\"";
    line += POSITIONS_NAME;
    line += "\":";
    // An array for each status: a copy without illegal positions has [] here, where a missing
    // figure has null.
    line += '[';
    const std::vector<std::size_t> positions = positionsOf(score);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += std::to_string(positions[i]);
    }
    line += ']';
    if (graded) {
        const GradeCells cells = gradeCells(score, "true", "false");
        for (std::size_t i = 0; i < cells.size(); ++i) {
            line += ",\"";
            line += GRADE_NAMES.at(i);
            line += "\":";
            line += cells.at(i).value_or("null");
        }
    }
    if (graded && details) {
        appendDetailFields(line, score);
    }
    line += '}';
    return line;
}

// CSV is the one format with something to print ahead of the files; the others give an empty text.
std::string Report::opening() const {
    return format_ == OutputFormat::csv ? csvHeader(graded_, details_) + '\n' : std::string{};
}

std::string Report::fileOutput(std::string_view file, const CopyScore& score) {
    switch (format_) {
        // CSV and JSON write a line for each file, an unreadable one included, with its status and
        // empty or null figures.
        case OutputFormat::csv:
            return csvRow(file, score, settings_, graded_, details_) + '\n';
        case OutputFormat::json:
            return jsonLine(file, score, settings_, graded_, details_) + '\n';
        case OutputFormat::html:  // one document, written by HtmlReport
            return {};
        case OutputFormat::text:
            break;
    }
    // Returns before blocks_.start is called, so in text form a file that could not be read leaves
    // no heading and does not touch the state kept for the blocks.
    if (score.status == CopyStatus::unreadable) {
        return {};
    }
    // The call works on state kept from one file to the next, which is why this method is not
    // const and why the files must be given in the order of the output.
    std::string block = blocks_.start(file);
    for (const std::string& line : textLines(score, settings_)) {
        block += line;
        block += '\n';
    }
    return block;
}

}  // namespace copyspeed
