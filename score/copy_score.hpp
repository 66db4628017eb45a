#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "command/copy_file.hpp"
#include "digest/sha256.hpp"
#include "grade/grade_details.hpp"
#include "grade/grading.hpp"
#include "lines/fatal_error.hpp"
#include "speed/measurement_settings.hpp"
#include "speed/speed_figures.hpp"
#include "speed/tally.hpp"

namespace copyspeed {

enum class CopyStatus : std::uint8_t { legal, illegal, too_long, overflow, unreadable };

// What the interactive program makes of one copy. Each field holds only for the statuses named.
struct CopyScore {
    CopyStatus status = CopyStatus::legal;
    std::vector<std::size_t> illegal_positions;  // illegal: 0-based indexes, ascending
    CopyTally tally;                             // legal
    SpeedFigures figures;                        // legal
    FatalPlace overflow_place{};                 // overflow: the addition that would overflow
    std::optional<Grade> grade;                  // legal, when graded against the sent text
    std::optional<GradeDetails> details;         // graded, with the details asked for
};

// The sent text that every legal copy of a run is graded against, and what a pass needs.
struct Grading {
    SentText sent;
    GradingRules rules;
    std::optional<SentLayout> layout;         // with the details asked for
    std::optional<Sha256Digest> sent_digest;  // of the sent file, for the HTML report
};

// The copy screen's limit first, then the check, then the tally and the figures, and the grade
// when there is a grading.
CopyScore scoreCopy(const CopyFile& file, const MeasurementSettings& settings,
                    const Grading* grading = nullptr);

inline constexpr int EXIT_ALL_LEGAL = 0;
inline constexpr int EXIT_NOT_ALL_LEGAL = 1;
inline constexpr int EXIT_TROUBLE = 2;  // a usage error or a file that cannot be read

// The exit status a copy of this status calls for; the program exits with the largest.
int exitStatusFor(CopyStatus status);
// The same for a scored copy: a graded copy that did not pass counts as one that is not legal.
int exitStatusFor(const CopyScore& score);

}  // namespace copyspeed
