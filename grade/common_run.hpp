#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace copyspeed {

// Every run of consecutive characters that stands in one fixed text, as its suffix automaton:
// built once in time linear in the text, it then finds the longest run that another text shares
// with it ending at each of that text's characters, in time linear in the other text.
class CommonRunIndex {
  public:
    explicit CommonRunIndex(std::string_view text);

    // For each character of `other`, the length of the longest run ending there that stands in
    // the indexed text.
    [[nodiscard]] std::vector<std::int32_t> commonRunLengths(std::string_view other) const;

  private:
    static constexpr std::int32_t NONE = -1;

    struct Transition {
        char character;
        std::int32_t state;
    };

    // The state's transitions: the start state's from a table, as most characters lead from it;
    // any other's from its few in a row.
    [[nodiscard]] std::int32_t follow(std::int32_t state, char character) const;

    std::vector<std::int32_t> length_;  // of the longest run that ends in each state
    std::vector<std::int32_t> link_;    // the state of its longest suffix that ends elsewhere too
    std::vector<std::uint32_t> first_transition_;  // of each state in transitions_, and the end
    std::vector<Transition> transitions_;
    std::array<std::int32_t, 256> from_start_{};
};

}  // namespace copyspeed
