/*
 * Turns what was heard in a recording into a status, a ratio and an exit code, and writes them as
 * text, CSV or JSON Lines. listenResult judges the hearing, figuresOf turns its figures into
 * strings, and ListenReport lays these out, so the formats agree on the rounding. The caller
 * writes opening() once, then one fileOutput for each file in order.
 */
#include "listen/listen_report.hpp"

#include <array>
#include <cmath>
#include <cstdlib>

#include "command/fields.hpp"

namespace copyspeed {
namespace {

std::string_view statusWord(ListenStatus status) {
    switch (status) {
        case ListenStatus::decoded:
            return "decoded";
        case ListenStatus::no_morse:
            return "no-morse";
        case ListenStatus::ratio_out_of_range:
            return "ratio-out-of-range";
        case ListenStatus::unreadable:
            break;
    }
    return "unreadable";
}

// A ratio out of range still comes with a decoded text and speeds, so its figures are shown too.
bool heard(const ListenResult& result) {
    return result.status == ListenStatus::decoded ||
           result.status == ListenStatus::ratio_out_of_range;
}

// The figures after the status, as the CSV and JSON name them; none where they do not apply.
constexpr std::array<std::string_view, 6> FIGURE_NAMES = {
    "text", "units", "tone_hz", "character_wpm", "overall_wpm", "ratio",
};

struct Figures {
    std::optional<std::string> text;
    // In the order of FIGURE_NAMES, whose first name is the text: number 0 goes with name 1,
    // "units", and number 4 with name 5, "ratio".
    std::array<std::optional<std::string>, 5> numbers;  // units to ratio
};

Figures figuresOf(const ListenResult& result) {
    Figures figures;
    if (!heard(result)) {
        return figures;
    }
    const Hearing& hearing = result.hearing;
    figures.text = hearing.text;
    // The tone is rounded to whole hertz; the speeds keep three decimals.
    figures.numbers = {std::to_string(hearing.units), std::to_string(std::llround(hearing.tone_hz)),
                       threeDecimals(thousandths(hearing.character_wpm)),
                       threeDecimals(thousandths(hearing.overall_wpm)), std::nullopt};
    if (result.ratio_thousandths) {
        figures.numbers[4] = threeDecimals(*result.ratio_thousandths);
    }
    return figures;
}

}  // namespace

// For example 18.0625 becomes 18062.5 and rounds to 18063, written as "18.063".
std::int64_t thousandths(double value) {
    return std::llround(value * 1000.0);
}

std::string threeDecimals(std::int64_t thousandths) {
    // Sign, whole and part are taken separately, or the sign would be lost when the whole is 0:
    // -50 gives 0 and 50, padded to "050", and so "-0.050". The part is at most 999, so the
    // padding length cannot go below zero.
    const std::int64_t whole = std::llabs(thousandths) / 1000;
    const std::int64_t part = std::llabs(thousandths) % 1000;
    std::string digits = std::to_string(part);
    digits.insert(0, 3 - digits.size(), '0');
    std::string text = thousandths < 0 ? "-" : "";
    text += std::to_string(whole);
    text += '.';
    text += digits;
    return text;
}

ListenResult listenResult(const Hearing& hearing, std::optional<std::int16_t> speed) {
    ListenResult result;
    result.hearing = hearing;
    if (hearing.outcome != HearingOutcome::decoded) {
        result.status = ListenStatus::no_morse;
        return result;
    }
    result.status = ListenStatus::decoded;
    if (speed) {
        // An overall speed of 18 at a setting of 20 gives 0.9, held as 900. The setting must not
        // be 0.
        result.ratio_thousandths = thousandths(hearing.overall_wpm / *speed);
        // Compared after rounding, so the verdict fits the figure shown: 1.9004 becomes 1900 and
        // is in range, 1.9006 becomes 1901 and is not.
        if (*result.ratio_thousandths < thousandths(LISTEN_RATIO_MIN) ||
            *result.ratio_thousandths > thousandths(LISTEN_RATIO_MAX)) {
            result.status = ListenStatus::ratio_out_of_range;
        }
    }
    return result;
}

ListenResult unreadableResult() {
    // A default ListenResult has the status unreadable, an empty hearing and no ratio.
    return {};
}

// A worse outcome has a higher code, which lets listenPile take the maximum over the files.
int exitStatus(ListenStatus status) {
    switch (status) {
        case ListenStatus::decoded:
            return 0;
        case ListenStatus::no_morse:
        case ListenStatus::ratio_out_of_range:
            return 1;
        case ListenStatus::unreadable:
            break;
    }
    return 2;
}

std::string ListenReport::opening() const {
    if (format_ != ListenFormat::csv) {
        return {};
    }
    std::string header = "file,status";
    for (const std::string_view name : FIGURE_NAMES) {
        header += ',';
        header += name;
    }
    return header + '\n';
}

std::string ListenReport::fileOutput(std::string_view file, const ListenResult& result) {
    const Figures figures = figuresOf(result);
    if (format_ == ListenFormat::csv) {
        std::string row = csvNameField(file);
        row += ',';
        row += statusWord(result.status);
        row += ',';
        // Missing figures still get their commas, so each row has the eight columns of the header.
        row += csvField(figures.text.value_or(""));
        for (const auto& number : figures.numbers) {
            row += ',';
            row += number.value_or("");
        }
        return row + '\n';
    }
    if (format_ == ListenFormat::json) {
        std::string line = "{\"file\":";
        appendJsonString(line, file);
        line += ",\"status\":";
        appendJsonString(line, statusWord(result.status));
        line += ",\"text\":";
        if (figures.text) {
            appendJsonString(line, *figures.text);
        } else {
            line += "null";
        }
        for (std::size_t index = 0; index < figures.numbers.size(); ++index) {
            line += ",\"";
            line += FIGURE_NAMES.at(index + 1);
            line += "\":";
            // The figures are already valid JSON numbers and go in without quotes; a missing one
            // is null, so each line has the same keys.
            line += figures.numbers.at(index).value_or("null");
        }
        return line + "}\n";
    }
    // Text output has no block for such a file; listenPile reports it through `complain`.
    // Returning here also keeps it from starting a block in blocks_.
    if (result.status == ListenStatus::unreadable) {
        return {};
    }
    std::string block = blocks_.start(file);
    if (!heard(result)) {
        block += "Status = ";
        block += statusWord(result.status);
        block += '\n';
        return block;
    }
    // heard() held, so figuresOf has filled the text and the first four numbers.
    block += "Text = " + *figures.text + '\n';
    block += "Units = " + *figures.numbers[0] + '\n';
    block += "Tone = " + *figures.numbers[1] + " Hz\n";
    block += "Character speed = " + *figures.numbers[2] + " WPM\n";
    block += "Overall speed = " + *figures.numbers[3] + " WPM\n";
    // speed_ must be the setting that listenResult was given, or the ratio read here may be
    // missing. Only the text format replaces a ratio out of range by words; CSV and JSON show the
    // number.
    if (speed_) {
        block += "Ratio to " + std::to_string(*speed_) + " WPM = ";
        block += result.status == ListenStatus::ratio_out_of_range ? "out of range"
                                                                   : *figures.numbers[4];
        block += '\n';
    }
    return block;
}

}  // namespace copyspeed
