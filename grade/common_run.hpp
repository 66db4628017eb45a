#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace copyspeed {

// A weight for every character code.
using CharacterWeights = std::array<std::int32_t, 256>;

// A run of consecutive characters that two texts share, placed in the indexed one.
struct SharedRun {
    std::size_t from = 0;    // its first place in the indexed text, 0-based
    std::size_t length = 0;  // 0 when the texts share no run of any weight
    std::int32_t weight = 0;
};

// Every run of consecutive characters that stands in one fixed text, as its suffix automaton
// (Blumer et al., "The smallest automaton recognizing the subwords of a text", 1985): built once
// in time linear in the text, it then finds the heaviest run that another text shares with it
// in time linear in the other text, by the walk of matching statistics (the longest run ending
// at each character of the other text). While the other text goes on as the text does, the walk
// compares the two texts' characters and leaves the automaton alone.
class CommonRunIndex {
  public:
    explicit CommonRunIndex(std::string_view text);

    // The largest total weight of a run of consecutive characters of `other` that stands,
    // unbroken, in the indexed text. No weight may be negative.
    [[nodiscard]] std::int32_t heaviestRun(std::string_view other,
                                           const CharacterWeights& weights) const;

    // That run, where the indexed text first holds it: of several that weigh the most, the one
    // that stands first there, for an `other` whose every character weighs more than 0. Then the
    // heaviest runs are those of the matching statistics that weigh the most, and each one's
    // first place is where its state's runs first end, less its length.
    [[nodiscard]] SharedRun firstHeaviestRun(std::string_view other,
                                             const CharacterWeights& weights) const;

  private:
    static constexpr std::int32_t NONE = -1;

    struct Transition {
        char character;
        std::int32_t state;
    };

    // The state's transition on the character, `column` its place among the text's characters:
    // a busy state's from its row of a direct table, as the states of short runs have a
    // transition on most characters; any other's first from a small array of its first
    // transitions, as most states have one alone, then from the rest of its few in a row.
    [[nodiscard]] std::int32_t follow(std::int32_t state, char character,
                                      std::int32_t column) const;
    // The state of the run of `length` characters that ends at text_[end].
    [[nodiscard]] std::int32_t stateOfRun(std::size_t end, std::size_t length) const;
    // The walk of matching statistics; where `PLACED`, the heaviest runs are placed as they come.
    template <bool PLACED>
    [[nodiscard]] SharedRun walk(std::string_view other, const CharacterWeights& weights) const;

    struct State {
        std::int32_t length;   // of the longest run that ends in this state
        std::int32_t link;     // the state of its longest suffix that ends elsewhere too
        std::int32_t end;      // where its runs first end in the text
        std::int32_t dense;    // where its row starts in dense_, or NONE
        std::uint32_t others;  // its transitions but the first in transitions_, to last
        std::uint32_t last;
    };

    std::string text_;
    std::vector<std::int32_t> prefix_states_;    // the state of each of the text's prefixes
    std::vector<Transition> first_transitions_;  // {0, NONE} for a state without any
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    // Each byte's place among the characters the text holds, NONE for the others; the busy
    // states' rows of as many transitions.
    std::array<std::int32_t, 256> column_of_{};
    std::int32_t columns_ = 0;
    std::vector<std::int32_t> dense_;
};

}  // namespace copyspeed
