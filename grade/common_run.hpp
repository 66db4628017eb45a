#pragma once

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
    struct Transition {
        char character;
        std::int32_t state;
    };
    struct State {
        std::int32_t length = 0;  // of the longest run that ends in this state
        std::int32_t link = -1;   // the state of its longest suffix that ends elsewhere too
        std::vector<Transition> next;
    };

    [[nodiscard]] std::int32_t follow(std::int32_t state, char character) const;
    void setTransition(std::int32_t state, char character, std::int32_t target);
    void extend(char character);

    std::vector<State> states_;
    std::int32_t last_ = 0;
};

}  // namespace copyspeed
