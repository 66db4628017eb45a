/*
 * Lays a copy out against the sent text column by column and finds where its errors fall. The
 * SentLayout constructor reduces the sent text to matched forms: the compared characters, the
 * minute each one starts in, and the same characters with single blanks at the gaps, with place_
 * leading from an index in the first to one in the last. timedSentLayout works out the starts that
 * the constructor needs from a text and its line ends. details then walks the edit script once,
 * moving an index in each text and one output column, and fills the rows, the counts per minute
 * and the replacements together.
 */
#include "grade/grade_details.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "grade/compared_text.hpp"
#include "speed/timeline.hpp"

namespace copyspeed {
namespace {

constexpr char BLANK_CHARACTER = ' ';
constexpr char TAB_CHARACTER = '\t';
constexpr std::int64_t UNITS_PER_WORD_MINUTE = 50;

char markOf(EditStep step) {
    switch (step) {
        case EditStep::match:
            return MARK_MATCH;
        case EditStep::replaced:
            return MARK_REPLACED;
        case EditStep::missed:
            return MARK_MISSED;
        case EditStep::extra:
            break;
    }
    return MARK_EXTRA;
}

}  // namespace

// Needs a speed above 0. At 20 words per minute a minute holds 1000 units, so a start at 999 gives
// minute 1 and one at 1000 gives minute 2.
std::int32_t minuteOfStart(std::int64_t units, float effective_speed) {
    // 50 E is exact in double, and so is every multiple of it below 2^53: the estimate from the
    // quotient is checked against the products.
    const double per_minute = static_cast<double>(UNITS_PER_WORD_MINUTE) * effective_speed;
    const auto exact = static_cast<double>(units);
    auto minute = static_cast<std::int64_t>(std::floor(exact / per_minute));
    // The division may round up onto a whole minute that the start has not reached, or fall short
    // of one that it has; this loop mends the first case and the next loop the second.
    while (minute > 0 && per_minute * static_cast<double>(minute) > exact) {
        --minute;
    }
    while (per_minute * static_cast<double>(minute + 1) <= exact) {
        ++minute;
    }
    return static_cast<std::int32_t>(minute + 1);
}

// `starts` needs an entry for each character of `text`, blanks included, and must not decrease, as
// details takes the last minute for the greatest. For " AB  C" spaced_ becomes "AB C" and place_
// 0, 1, 3, 4.
SentLayout::SentLayout(std::string_view text, const std::vector<std::int64_t>& starts,
                       float effective_speed)
    : compared_(comparedCharacters(text)), runs_(compared_) {
    spaced_.reserve(text.size());
    place_.reserve(compared_.size() + 1);
    bool gap = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == BLANK_CHARACTER || text[index] == TAB_CHARACTER) {
            // Blanks before the first compared character make no gap, and several in a row make
            // just one. A gap at the end of the text is never written, since only a later
            // character writes it.
            gap = !minutes_.empty();
            continue;
        }
        minutes_.push_back(minuteOfStart(starts.at(index), effective_speed));
        if (gap) {
            spaced_ += BLANK_CHARACTER;
        }
        place_.push_back(spaced_.size());
        // Relies on comparedCharacters keeping one character, in order, for each one here that is
        // neither a blank nor a Tab.
        spaced_ += compared_[place_.size() - 1];
        gap = false;
    }
    // The closing entry lets place_[index + 1] be read for the last character too, and makes its
    // gap width 0.
    place_.push_back(spaced_.size());
}

// `line_ends` must ascend: a position already passed would never match again and would hold up all
// those after it.
SentLayout timedSentLayout(std::string_view text, std::span<const std::size_t> line_ends,
                           float effective_speed) {
    std::string spaced;
    spaced.reserve(text.size() + line_ends.size());
    std::size_t next_end = 0;
    // Runs one past the last character so that a line end at the very end of the text is placed
    // too. With "AB" and a line end at 1 the result is "A B".
    for (std::size_t index = 0; index <= text.size(); ++index) {
        while (next_end < line_ends.size() && line_ends[next_end] == index) {
            spaced += BLANK_CHARACTER;
            ++next_end;
        }
        if (index < text.size()) {
            spaced += text[index] == TAB_CHARACTER ? BLANK_CHARACTER : text[index];
        }
    }
    const std::vector<MorseUnits> timeline = textTimeline(spaced);
    std::vector<std::int64_t> starts(spaced.size());
    for (std::size_t index = 0; index < spaced.size(); ++index) {
        starts[index] = timeline[index].total();
    }
    return {spaced, starts, effective_speed};
}

SolidRun SentLayout::solidRunOf(std::string_view copy) const {
    return solidRun(copy, runs_, solidWeights());
}

GradeDetails SentLayout::details(std::string_view copy, std::size_t distance) const {
    return details(copy, distance, solidRunOf(copy));
}

GradeDetails SentLayout::details(std::string_view copy, std::size_t distance,
                                 const SolidRun& solid) const {
    GradeDetails details;
    details.script = editScript(copy, compared_, distance);
    const std::vector<EditStep>& script = details.script;
    if (solid.weight > 0) {
        details.solid_from = solid.from + 1;
    }
    if (!minutes_.empty()) {
        // One entry for each minute up to the last character's, so minute m is counted at index m
        // - 1.
        details.errors_by_minute.assign(static_cast<std::size_t>(minutes_.back()), 0);
    }
    // Each replacement as its two codes, the sent one high: in order, those of the map by the
    // codes as unsigned bytes, whatever the signedness of char.
    std::vector<std::uint16_t> replacements;
    // A column per step and per gap of the sent text, each row written in place.
    AlignedView& view = details.view;
    // Each step takes one column and each gap at most one more, so the rows can be written through
    // plain pointers without growing. Sent "AB C" and copy "ABXC", with X as an extra, need 4 + 1
    // columns: "AB -C" over "AB XC".
    const std::size_t most_columns = script.size() + (spaced_.size() - compared_.size());
    view.sent.resize(most_columns);
    view.copy.resize(most_columns);
    view.marks.resize(most_columns);
    char* const sent_row = view.sent.data();
    char* const copy_row = view.copy.data();
    char* const marks = view.marks.data();
    // With no solid run the end is 0, which leaves the marking loop below nothing to do.
    const std::size_t solid_end = solid.weight > 0 ? solid.from + solid.length : 0;
    std::size_t column = 0;
    std::size_t sent_index = 0;
    std::size_t copy_index = 0;
    std::size_t step = 0;
    while (step < script.size()) {
        if (script[step] == EditStep::match) {
            // A run of matches is the spaced sent text from its first character to the next
            // unmatched one (the gaps between and any gap after it) in both rows, marked blank
            // but for the sent characters of the solid run.
            const auto run_end = static_cast<std::size_t>(
                std::find_if(script.begin() + static_cast<std::ptrdiff_t>(step), script.end(),
                             [](EditStep next) { return next != EditStep::match; }) -
                script.begin());
            const std::size_t matched = run_end - step;
            const std::size_t from = place_[sent_index];
            const std::size_t width = place_[sent_index + matched] - from;
            std::copy_n(spaced_.data() + from, width, sent_row + column);
            std::copy_n(spaced_.data() + from, width, copy_row + column);
            std::fill_n(marks + column, width, MARK_MATCH);
            // The part of the solid run inside this run of matches. It is empty when the two don't
            // meet, as the first index is then not below the last.
            const std::size_t solid_first = std::max(sent_index, solid.from);
            const std::size_t solid_last = std::min(sent_index + matched, solid_end);
            for (std::size_t index = solid_first; index < solid_last; ++index) {
                marks[column + place_[index] - from] = MARK_SOLID;
            }
            column += width;
            sent_index += matched;
            copy_index += matched;
            step = run_end;
            continue;
        }
        const EditStep edit = script[step++];
        const bool takes_sent = edit != EditStep::extra;
        const bool takes_copy = edit != EditStep::missed;
        sent_row[column] = takes_sent ? compared_[sent_index] : GAP_CHARACTER;
        copy_row[column] = takes_copy ? copy[copy_index] : GAP_CHARACTER;
        marks[column] = markOf(edit);
        ++column;
        if (!minutes_.empty()) {
            // An extra character counts at the sent one after it, or at the last one.
            const std::size_t place = std::min(sent_index, minutes_.size() - 1);
            ++details.errors_by_minute[static_cast<std::size_t>(minutes_[place] - 1)];
        }
        if (edit == EditStep::replaced) {
            // An A (0x41) copied as B (0x42) becomes 0x4142. Going through an unsigned byte keeps
            // a negative char from spreading its sign over the sent code.
            replacements.push_back(static_cast<std::uint16_t>(
                (static_cast<unsigned>(static_cast<std::uint8_t>(compared_[sent_index])) << 8U) |
                static_cast<std::uint8_t>(copy[copy_index])));
        }
        if (takes_sent) {
            // The gap stands before anything copied at it.
            const std::size_t gap_width = place_[sent_index + 1] - place_[sent_index] - 1;
            // The width is 1 where a gap follows this sent character and 0 elsewhere, when these
            // fills write nothing.
            std::fill_n(sent_row + column, gap_width, BLANK_CHARACTER);
            std::fill_n(copy_row + column, gap_width, BLANK_CHARACTER);
            std::fill_n(marks + column, gap_width, BLANK_CHARACTER);
            column += gap_width;
            ++sent_index;
        }
        copy_index += takes_copy ? 1 : 0;
    }
    view.sent.resize(column);
    view.copy.resize(column);
    view.marks.resize(column);
    std::sort(replacements.begin(), replacements.end());
    // Sorting has put equal pairs side by side, so each stretch of them becomes one confusion:
    // 0x4142, 0x4142, 0x4143 gives A as B twice and A as C once.
    for (std::size_t first = 0; first < replacements.size();) {
        std::size_t last = first;
        while (last < replacements.size() && replacements[last] == replacements[first]) {
            ++last;
        }
        details.confusions.push_back({static_cast<char>(replacements[first] >> 8U),
                                      static_cast<char>(replacements[first] & 0xFFU),
                                      static_cast<std::int32_t>(last - first)});
        first = last;
    }
    return details;
}

}  // namespace copyspeed
