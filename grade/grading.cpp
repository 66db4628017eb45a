/*
 * Grades a copy by its edit distance to the sent text and by the weight of their heaviest common
 * run. grade reduces the copy to its compared characters and finds that weight, then leaves the
 * verdict to gradeCompared, which a caller who already knows both can use directly.
 */
#include "grade/grading.hpp"

#include <cmath>

#include "grade/compared_text.hpp"

namespace copyspeed {

std::int32_t neededCharacters(float effective_speed, std::int32_t solid_minutes) {
    // Exact in double: a single's 24 bits times a product below 2^9.
    const double characters = double{effective_speed} * CHARACTERS_PER_WORD * solid_minutes;
    // A product of 62.5 gives 63 and one of 62.4 gives 62.
    return static_cast<std::int32_t>(std::floor(characters + 0.5));
}

SentText::SentText(std::string_view text)
    : compared_(comparedCharacters(text)), distance_(compared_), runs_(compared_) {}

Grade SentText::grade(std::string_view copy, const GradingRules& rules) const {
    const std::string compared = comparedCharacters(copy);
    return gradeCompared(compared, runs_.heaviestRun(compared, solidWeights()), rules);
}

Grade SentText::gradeCompared(std::string_view compared, std::int32_t solid_characters,
                              const GradingRules& rules) const {
    Grade grade;
    grade.errors = static_cast<std::int32_t>(distance_.from(compared));
    grade.solid_characters = solid_characters;
    grade.needed_characters = rules.needed_characters;
    // Exactly max_errors errors still pass, and without that limit no number of errors fails the
    // copy.
    grade.passed = grade.solid_characters >= rules.needed_characters &&
                   (!rules.max_errors || grade.errors <= *rules.max_errors);
    return grade;
}

}  // namespace copyspeed
