#include "grade/solid_run.hpp"

#include <array>
#include <vector>

namespace copyspeed {
namespace {

constexpr std::int32_t NONE = -1;

// The suffix automaton of a text (Blumer et al.): a state for every class of its runs that end at
// the same places. The start state's transitions are a table, the others' a short list each, as
// most states have one or two.
class SuffixAutomaton {
  public:
    explicit SuffixAutomaton(std::string_view text) {
        from_start_.fill(NONE);
        states_.reserve(2 * text.size() + 1);
        states_.push_back({0, NONE, NONE});
        std::int32_t last = 0;
        for (const char character : text) {
            last = extend(last, character);
        }
    }

    [[nodiscard]] std::int32_t follow(std::int32_t state, char character) const {
        if (state == 0) {
            return from_start_.at(static_cast<std::uint8_t>(character));
        }
        for (std::int32_t edge = states_[state].edges; edge != NONE; edge = edges_[edge].next) {
            if (edges_[edge].character == character) {
                return edges_[edge].state;
            }
        }
        return NONE;
    }
    [[nodiscard]] std::int32_t link(std::int32_t state) const { return states_[state].link; }
    [[nodiscard]] std::int32_t length(std::int32_t state) const { return states_[state].length; }

  private:
    struct State {
        std::int32_t length;  // of the longest run in the state
        std::int32_t link;    // the state of its longest suffix that is in another
        std::int32_t edges;   // its first transition, or NONE
    };
    struct Edge {
        char character;
        std::int32_t state;
        std::int32_t next;
    };

    void setTransition(std::int32_t from, char character, std::int32_t to) {
        if (from == 0) {
            from_start_.at(static_cast<std::uint8_t>(character)) = to;
            return;
        }
        for (std::int32_t edge = states_[from].edges; edge != NONE; edge = edges_[edge].next) {
            if (edges_[edge].character == character) {
                edges_[edge].state = to;
                return;
            }
        }
        edges_.push_back({character, to, states_[from].edges});
        states_[from].edges = static_cast<std::int32_t>(edges_.size() - 1);
    }

    // The online construction's step: the text so far ends in state `last`.
    std::int32_t extend(std::int32_t last, char character) {
        const auto added = static_cast<std::int32_t>(states_.size());
        states_.push_back({states_[last].length + 1, 0, NONE});
        std::int32_t state = last;
        while (state != NONE && follow(state, character) == NONE) {
            setTransition(state, character, added);
            state = states_[state].link;
        }
        if (state == NONE) {
            return added;
        }
        const std::int32_t next = follow(state, character);
        if (states_[state].length + 1 == states_[next].length) {
            states_[added].link = next;
            return added;
        }
        // The runs of `next` split: the shorter ones move to a copy of it.
        const auto clone = static_cast<std::int32_t>(states_.size());
        states_.push_back({states_[state].length + 1, states_[next].link, NONE});
        for (std::int32_t edge = states_[next].edges; edge != NONE; edge = edges_[edge].next) {
            setTransition(clone, edges_[edge].character, edges_[edge].state);
        }
        while (state != NONE && follow(state, character) == next) {
            setTransition(state, character, clone);
            state = states_[state].link;
        }
        states_[next].link = clone;
        states_[added].link = clone;
        return added;
    }

    std::vector<State> states_;
    std::vector<Edge> edges_;
    std::array<std::int32_t, 256> from_start_{};
};

}  // namespace

SolidRun solidRun(std::string_view copy, std::string_view sent, const CharacterWeights& weights) {
    const SuffixAutomaton automaton(copy);
    // The weights of the sent text's prefixes, to weigh any run of it at once.
    std::vector<std::int64_t> prefix_weight(sent.size() + 1, 0);
    for (std::size_t index = 0; index < sent.size(); ++index) {
        prefix_weight[index + 1] =
            prefix_weight[index] + weights.at(static_cast<std::uint8_t>(sent[index]));
    }
    SolidRun best;
    std::int32_t state = 0;
    std::size_t length = 0;
    for (std::size_t end = 1; end <= sent.size(); ++end) {
        const char character = sent[end - 1];
        while (state != 0 && automaton.follow(state, character) == NONE) {
            state = automaton.link(state);
            length = static_cast<std::size_t>(automaton.length(state));
        }
        const std::int32_t next = automaton.follow(state, character);
        if (next == NONE) {
            length = 0;
        } else {
            state = next;
            ++length;
        }
        const std::size_t from = end - length;
        const std::int64_t weight = prefix_weight[end] - prefix_weight[from];
        if (length > 0 && (best.length == 0 || weight > best.weight ||
                           (weight == best.weight && from == best.from))) {
            best = {from, length, weight};
        }
    }
    return best;
}

}  // namespace copyspeed
