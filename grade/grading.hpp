#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "grade/common_run.hpp"
#include "grade/edit_distance.hpp"
#include "speed/speed_figures.hpp"

namespace copyspeed {

// The longest sent text a copy is graded against, in characters as read.
inline constexpr std::size_t SENT_TEXT_LIMIT = 100000;

inline constexpr std::int32_t DEFAULT_SOLID_MINUTES = 1;
inline constexpr std::int32_t SOLID_MINUTES_MAX = 60;
inline constexpr std::int32_t MAX_ERRORS_MAX = 2000;

// What a graded copy must reach to pass.
struct GradingRules {
    std::int32_t needed_characters = 0;  // of solid copy; 0 turns the rule off
    std::optional<std::int32_t> max_errors;
};

// The solid copy of `solid_minutes` of sending at the speed the keyer really sent (the results'
// single-precision effective speed): CHARACTERS_PER_WORD x speed x minutes, rounded half up.
std::int32_t neededCharacters(float effective_speed, std::int32_t solid_minutes);

struct Grade {
    std::int32_t errors = 0;            // the edit distance from the copy to the sent text
    std::int32_t solid_characters = 0;  // the weight of the heaviest run standing in both
    std::int32_t needed_characters = 0;
    bool passed = false;
    bool operator==(const Grade&) const = default;
};

// The text the keyer sent, prepared once to grade any number of copies against it. Both texts are
// the characters as read (the copy screen's codes) and are compared as comparedCharacters gives
// them.
class SentText {
  public:
    explicit SentText(std::string_view text);

    [[nodiscard]] Grade grade(std::string_view copy, const GradingRules& rules) const;
    // The same for a copy's compared characters whose solid copy (the weight of the heaviest run
    // they share with the sent text) is known.
    [[nodiscard]] Grade gradeCompared(std::string_view compared, std::int32_t solid_characters,
                                      const GradingRules& rules) const;

  private:
    std::string compared_;
    EditDistanceTo distance_;
    CommonRunIndex runs_;
};

}  // namespace copyspeed
