#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grade/alignment.hpp"
#include "grade/common_run.hpp"
#include "grade/solid_run.hpp"

namespace copyspeed {

// How often a sent character was copied as another one.
struct Confusion {
    char sent;
    char copied;
    std::int32_t count;
    bool operator==(const Confusion&) const = default;
};

// The marks of the aligned view.
inline constexpr char MARK_MATCH = ' ';
inline constexpr char MARK_SOLID = '=';
inline constexpr char MARK_REPLACED = 'R';
inline constexpr char MARK_MISSED = 'M';
inline constexpr char MARK_EXTRA = 'X';
// In the row that lacks the character the other row has.
inline constexpr char GAP_CHARACTER = '-';

// The three rows of the aligned view, whole, each character as its code: a column for each step of
// the edit script, and a blank column in all three for every gap (blanks, Tabs, line ends) of the
// sent text between two compared characters, before the extra characters copied at that gap.
struct AlignedView {
    std::string sent;
    std::string copy;
    std::string marks;
    bool operator==(const AlignedView&) const = default;
};

// Where the errors of a graded copy are.
struct GradeDetails {
    std::vector<EditStep> script;
    // From minute 1 to the minute of the sent text's last compared character.
    std::vector<std::int32_t> errors_by_minute;
    // The replacements, in the order of the sent and then the copied characters' codes.
    std::vector<Confusion> confusions;
    // The solid run's first character, 1-based among the sent text's compared characters; none
    // when the run weighs nothing.
    std::optional<std::size_t> solid_from;
    AlignedView view;
};

// The sent text, as compared and as timed, prepared once for the details of any number of copies.
class SentLayout {
  public:
    // `text`: the sent text as read, with each of its line ends as a blank; `starts`: where each
    // of its characters starts sending, in Morse units; `effective_speed`: the speed those units
    // are sent at, in words per minute.
    SentLayout(std::string_view text, const std::vector<std::int64_t>& starts,
               float effective_speed);

    // The solid run of a copy's compared characters.
    [[nodiscard]] SolidRun solidRunOf(std::string_view copy) const;
    // The details of a copy's compared characters, whose edit distance to the sent text's is
    // `distance`.
    [[nodiscard]] GradeDetails details(std::string_view copy, std::size_t distance) const;
    // The same with the copy's solid run, as solidRunOf gives it.
    [[nodiscard]] GradeDetails details(std::string_view copy, std::size_t distance,
                                       const SolidRun& solid) const;

    [[nodiscard]] const std::string& compared() const { return compared_; }

  private:
    std::string compared_;
    CommonRunIndex runs_;
    std::vector<std::int32_t> minutes_;  // of each compared character, from 1
    // The compared characters with a blank for each gap between two of them, as the aligned
    // view's sent row shows them where all are matched; each one's place in it, and its size.
    std::string spaced_;
    std::vector<std::size_t> place_;
};

// The sent text as read (`line_ends`: the text's size at each of its line ends, in order), timed as
// it is sent: each line end and Tab counts as a blank, and a character starts after the Morse units
// of all before it.
SentLayout timedSentLayout(std::string_view text, std::span<const std::size_t> line_ends,
                           float effective_speed);

// The minute, from 1, in which a character that starts `units` Morse units into the text falls,
// each unit lasting 1.2 / `effective_speed` seconds: 50 units a minute at 1 word per minute.
std::int32_t minuteOfStart(std::int64_t units, float effective_speed);

}  // namespace copyspeed
