#include "grade/grade_details.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "grade/compared_text.hpp"
#include "grade/solid_run.hpp"
#include "speed/timeline.hpp"

namespace copyspeed {
namespace {

constexpr char BLANK_CHARACTER = ' ';
constexpr char TAB_CHARACTER = '\t';
constexpr std::int64_t UNITS_PER_WORD_MINUTE = 50;

char markOf(EditStep step, bool solid) {
    switch (step) {
        case EditStep::match:
            return solid ? MARK_SOLID : MARK_MATCH;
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

std::int32_t minuteOfStart(std::int64_t units, float effective_speed) {
    // 50 E is exact in double, and so is every multiple of it below 2^53: the estimate from the
    // quotient is checked against the products.
    const double per_minute = static_cast<double>(UNITS_PER_WORD_MINUTE) * effective_speed;
    const auto exact = static_cast<double>(units);
    auto minute = static_cast<std::int64_t>(std::floor(exact / per_minute));
    while (minute > 0 && per_minute * static_cast<double>(minute) > exact) {
        --minute;
    }
    while (per_minute * static_cast<double>(minute + 1) <= exact) {
        ++minute;
    }
    return static_cast<std::int32_t>(minute + 1);
}

SentLayout::SentLayout(std::string_view text, const std::vector<std::int64_t>& starts,
                       float effective_speed)
    : compared_(comparedCharacters(text)), runs_(compared_) {
    bool gap = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == BLANK_CHARACTER || text[index] == TAB_CHARACTER) {
            gap = !minutes_.empty();
            continue;
        }
        minutes_.push_back(minuteOfStart(starts.at(index), effective_speed));
        gap_before_.push_back(gap);
        gap = false;
    }
}

SentLayout timedSentLayout(std::string_view text, std::span<const std::size_t> line_ends,
                           float effective_speed) {
    std::string spaced;
    spaced.reserve(text.size() + line_ends.size());
    std::size_t next_end = 0;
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

GradeDetails SentLayout::details(std::string_view copy, std::size_t distance) const {
    GradeDetails details;
    details.script = editScript(copy, compared_, distance);
    const SolidRun solid = solidRun(copy, compared_, runs_, solidWeights());
    if (solid.weight > 0) {
        details.solid_from = solid.from + 1;
    }
    if (!minutes_.empty()) {
        details.errors_by_minute.assign(static_cast<std::size_t>(minutes_.back()), 0);
    }
    // By the codes as unsigned bytes, whatever the signedness of char.
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::int32_t> confusions;
    AlignedView& view = details.view;
    std::size_t sent_index = 0;
    std::size_t copy_index = 0;
    bool gap_due = false;
    for (const EditStep step : details.script) {
        if (gap_due) {
            view.sent += BLANK_CHARACTER;
            view.copy += BLANK_CHARACTER;
            view.marks += BLANK_CHARACTER;
            gap_due = false;
        }
        const bool takes_sent = step != EditStep::extra;
        const bool takes_copy = step != EditStep::missed;
        view.sent += takes_sent ? compared_[sent_index] : GAP_CHARACTER;
        view.copy += takes_copy ? copy[copy_index] : GAP_CHARACTER;
        const bool in_solid =
            solid.weight > 0 && sent_index >= solid.from && sent_index < solid.from + solid.length;
        view.marks += markOf(step, in_solid);
        if (step != EditStep::match && !minutes_.empty()) {
            // An extra character counts at the sent one after it, or at the last one.
            const std::size_t place = std::min(sent_index, minutes_.size() - 1);
            ++details.errors_by_minute[static_cast<std::size_t>(minutes_[place] - 1)];
        }
        if (step == EditStep::replaced) {
            ++confusions[{static_cast<std::uint8_t>(compared_[sent_index]),
                          static_cast<std::uint8_t>(copy[copy_index])}];
        }
        sent_index += takes_sent ? 1 : 0;
        copy_index += takes_copy ? 1 : 0;
        // The gap stands before anything copied at it.
        gap_due = takes_sent && sent_index < compared_.size() && gap_before_[sent_index];
    }
    for (const auto& [characters, count] : confusions) {
        details.confusions.push_back(
            {static_cast<char>(characters.first), static_cast<char>(characters.second), count});
    }
    return details;
}

}  // namespace copyspeed
