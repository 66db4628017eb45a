#include "grade/grading.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "grade/compared_text.hpp"

namespace copyspeed {

std::int32_t neededCharacters(float effective_speed, std::int32_t solid_minutes) {
    // Exact in double: a single's 24 bits times a product below 2^9.
    const double characters = double{effective_speed} * CHARACTERS_PER_WORD * solid_minutes;
    return static_cast<std::int32_t>(std::floor(characters + 0.5));
}

SentText::SentText(std::string_view text)
    : compared_(comparedCharacters(text)), distance_(compared_), runs_(compared_) {}

Grade SentText::grade(std::string_view copy, const GradingRules& rules) const {
    const std::string compared = comparedCharacters(copy);
    Grade grade;
    grade.errors = static_cast<std::int32_t>(distance_.from(compared));
    // With no negative weight the heaviest common run ending at a character is the longest one.
    const std::vector<std::int32_t> lengths = runs_.commonRunLengths(compared);
    std::vector<std::int32_t> before(compared.size() + 1, 0);  // the weight of the first i
    for (std::size_t i = 0; i < compared.size(); ++i) {
        before[i + 1] = before[i] + solidWeight(compared[i]);
        const std::size_t start = i + 1 - static_cast<std::size_t>(lengths[i]);
        grade.solid_characters = std::max(grade.solid_characters, before[i + 1] - before[start]);
    }
    grade.needed_characters = rules.needed_characters;
    grade.passed = grade.solid_characters >= rules.needed_characters &&
                   (!rules.max_errors || grade.errors <= *rules.max_errors);
    return grade;
}

}  // namespace copyspeed
