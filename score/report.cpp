#include "score/report.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "command/fields.hpp"
#include "copy/check_lines.hpp"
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
    if (!score.grade) {
        return {};
    }
    const Grade& grade = *score.grade;
    return {std::to_string(grade.errors), std::to_string(grade.solid_characters),
            std::to_string(grade.needed_characters), std::string(grade.passed ? yes : no)};
}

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
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The speeds with the screen's three decimals, rounded as the screen rounds them.
std::string speedDigits(float speed) {
    constexpr int SPEED_DECIMALS = 3;
    return formatFixed(speed, SPEED_DECIMALS);
}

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
        for (const std::size_t index : score.illegal_positions) {
            positions.push_back(index + 1);
        }
    }
    return positions;
}

}  // namespace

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
            break;
        case CopyStatus::illegal:
            for (const std::size_t index : score.illegal_positions) {
                lines.push_back(withoutTrailingBlanks(lineText(illegalPositionLine(index))));
            }
            break;
        case CopyStatus::overflow:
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

std::string csvHeader(bool graded) {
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
    return header;
}

std::string csvRow(std::string_view file, const CopyScore& score,
                   const MeasurementSettings& settings, bool graded) {
    std::string row = csvNameField(file);
    row += ',';
    row += statusWord(score.status);
    for (const std::optional<std::string>& figure : figuresOf(score, settings)) {
        row += ',';
        row += figure.value_or("");
    }
    row += ',';
    std::string positions;
    for (const std::size_t position : positionsOf(score)) {
        if (!positions.empty()) {
            positions += ' ';
        }
        positions += std::to_string(position);
    }
    row += positions;
    if (graded) {
        for (const std::optional<std::string>& cell : gradeCells(score, "yes", "no")) {
            row += ',';
            row += cell.value_or("");
        }
    }
    return row;
}

std::string jsonLine(std::string_view file, const CopyScore& score,
                     const MeasurementSettings& settings, bool graded) {
    std::string line = "{\"file\":";
    appendJsonString(line, file);
    line += ",\"status\":";
    appendJsonString(line, statusWord(score.status));
    const Figures figures = figuresOf(score, settings);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        line += ",\"";
        line += FIGURE_NAMES.at(i);
        line += "\":";
        line += figures.at(i).value_or("null");
    }
    line += ",\"";
    line += POSITIONS_NAME;
    line += "\":";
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
    line += '}';
    return line;
}

std::string Report::opening() const {
    return format_ == OutputFormat::csv ? csvHeader(graded_) + '\n' : std::string{};
}

std::string Report::fileOutput(std::string_view file, const CopyScore& score) {
    switch (format_) {
        case OutputFormat::csv:
            return csvRow(file, score, settings_, graded_) + '\n';
        case OutputFormat::json:
            return jsonLine(file, score, settings_, graded_) + '\n';
        case OutputFormat::text:
            break;
    }
    if (score.status == CopyStatus::unreadable) {
        return {};
    }
    std::string block;
    if (named_blocks_) {
        if (block_written_) {
            block += '\n';
        }
        block += blockHeader(file);
    }
    block_written_ = true;
    for (const std::string& line : textLines(score, settings_)) {
        block += line;
        block += '\n';
    }
    return block;
}

}  // namespace copyspeed
