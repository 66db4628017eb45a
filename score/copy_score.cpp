/*
 * Turns one copy into its score by a chain of checks that ends at the first failure, so tally,
 * figures and grade are made only from a copy that passed them all. The two exitStatusFor
 * functions then map a bare status, or a whole score with its grade, to the process's exit status.
 */
#include "score/copy_score.hpp"

#include <cstdint>
#include <string>
#include <variant>

#include "copy/copy_check.hpp"
#include "grade/compared_text.hpp"
#include "grade/solid_run.hpp"

namespace copyspeed {

CopyScore scoreCopy(const CopyFile& file, const MeasurementSettings& settings,
                    const Grading* grading) {
    CopyScore score;
    // Settled before the characters are looked at, so illegal_positions stays empty here even if
    // the copy holds illegal ones.
    if (file.too_long) {
        score.status = CopyStatus::too_long;
        return score;
    }
    score.illegal_positions = illegalPositions(file.copy);
    if (!score.illegal_positions.empty()) {
        score.status = CopyStatus::illegal;
        return score;
    }
    const std::variant<CopyTally, TallyOverflow> tally = tallyCopy(file.copy);
    if (const auto* overflow = std::get_if<TallyOverflow>(&tally)) {
        score.status = CopyStatus::overflow;
        score.overflow_place = overflow->place;
        return score;
    }
    score.tally = std::get<CopyTally>(tally);
    score.figures = computeSpeedFigures(score.tally, settings);
    if (grading != nullptr && grading->layout) {
        // The copy compared once and its solid run found once, for the grade and the details.
        const std::string compared = comparedCharacters(file.copy);
        const SolidRun solid = grading->layout->solidRunOf(compared);
        // The solid run found above is passed in by its weight, so that the verdict and the
        // details rest on the same run.
        score.grade = grading->sent.gradeCompared(compared, static_cast<std::int32_t>(solid.weight),
                                                  grading->rules);
        score.details = grading->layout->details(
            compared, static_cast<std::size_t>(score.grade->errors), solid);
    } else if (grading != nullptr) {
        // Without a layout no details were asked for: the grade is taken straight from the copy,
        // and details stays empty.
        score.grade = grading->sent.grade(file.copy, grading->rules);
    }
    return score;
}

int exitStatusFor(CopyStatus status) {
    switch (status) {
        case CopyStatus::legal:
            return EXIT_ALL_LEGAL;
        case CopyStatus::illegal:
        case CopyStatus::too_long:
        case CopyStatus::overflow:
            return EXIT_NOT_ALL_LEGAL;
        case CopyStatus::unreadable:
            break;
    }
    return EXIT_TROUBLE;
}

int exitStatusFor(const CopyScore& score) {
    // A legal copy with a failed grade gives 1, not 0; without a grade the status alone decides.
    if (score.grade && !score.grade->passed) {
        return EXIT_NOT_ALL_LEGAL;
    }
    return exitStatusFor(score.status);
}

}  // namespace copyspeed
