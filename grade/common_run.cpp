#include "grade/common_run.hpp"

#include "grade/equal_run.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace copyspeed {
namespace {

struct GrowingTransition {
    char character;
    std::int32_t state;
};

// The automaton while it grows, each state's transitions in a list of its own.
struct GrowingState {
    std::int32_t length = 0;
    std::int32_t link = -1;
    std::int32_t end = 0;
    std::vector<GrowingTransition> next;
};

std::int32_t followIn(const std::vector<GrowingState>& states, std::int32_t state, char character) {
    const std::vector<GrowingTransition>& next = states[static_cast<std::size_t>(state)].next;
    const auto found =
        std::find_if(next.begin(), next.end(),
                     [character](const GrowingTransition& t) { return t.character == character; });
    return found == next.end() ? -1 : found->state;
}

void setTransition(std::vector<GrowingState>& states, std::int32_t state, char character,
                   std::int32_t target) {
    std::vector<GrowingTransition>& next = states[static_cast<std::size_t>(state)].next;
    const auto found =
        std::find_if(next.begin(), next.end(),
                     [character](const GrowingTransition& t) { return t.character == character; });
    if (found == next.end()) {
        next.push_back({character, target});
    } else {
        found->state = target;
    }
}

// The online construction: the automaton of the text so far, one character longer, the one at
// `position`. Returns the state of the whole text.
std::int32_t extend(std::vector<GrowingState>& states, std::int32_t last, char character,
                    std::int32_t position) {
    const auto at = [&states](std::int32_t state) -> GrowingState& {
        return states[static_cast<std::size_t>(state)];
    };
    const auto added = static_cast<std::int32_t>(states.size());
    states.push_back({at(last).length + 1, -1, position, {}});
    std::int32_t state = last;
    while (state != -1 && followIn(states, state, character) == -1) {
        setTransition(states, state, character, added);
        state = at(state).link;
    }
    if (state == -1) {
        at(added).link = 0;
        return added;
    }
    const std::int32_t reached = followIn(states, state, character);
    const std::int32_t state_length = at(state).length;
    if (at(reached).length == state_length + 1) {
        at(added).link = reached;
        return added;
    }
    // The reached state also ends longer runs: split off the shorter ones.
    const auto clone = static_cast<std::int32_t>(states.size());
    GrowingState split = at(reached);
    split.length = state_length + 1;
    states.push_back(std::move(split));
    while (state != -1 && followIn(states, state, character) == reached) {
        setTransition(states, state, character, clone);
        state = at(state).link;
    }
    at(reached).link = clone;
    at(added).link = clone;
    return added;
}

}  // namespace

CommonRunIndex::CommonRunIndex(std::string_view text) : text_(text) {
    std::vector<GrowingState> states;
    states.reserve((2 * text.size()) + 1);
    states.emplace_back();
    prefix_states_.reserve(text.size());
    column_of_.fill(NONE);
    std::int32_t last = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::int32_t& column = column_of_.at(static_cast<std::uint8_t>(text[i]));
        if (column == NONE) {
            column = columns_++;
        }
        last = extend(states, last, text[i], static_cast<std::int32_t>(i));
        prefix_states_.push_back(last);
    }
    // Frozen into flat arrays, which the walk reads without a pointer to follow. A state with a
    // transition on a quarter of the characters or more gets a row: the rows take at most four
    // times the memory of their transitions, and hold the start state and the short runs' states.
    first_transitions_.reserve(states.size());
    states_.reserve(states.size());
    for (std::size_t index = 0; index < states.size(); ++index) {
        const GrowingState& state = states[index];
        first_transitions_.push_back(state.next.empty() ? Transition{'\0', NONE}
                                                        : Transition{state.next.front().character,
                                                                     state.next.front().state});
        std::int32_t dense = NONE;
        if (index == 0 || 4 * state.next.size() >= static_cast<std::size_t>(columns_)) {
            dense = static_cast<std::int32_t>(dense_.size());
            dense_.resize(dense_.size() + static_cast<std::size_t>(columns_), NONE);
            for (const GrowingTransition& transition : state.next) {
                const std::int32_t column =
                    column_of_.at(static_cast<std::uint8_t>(transition.character));
                dense_[static_cast<std::size_t>(dense) + static_cast<std::size_t>(column)] =
                    transition.state;
            }
        }
        const auto others = static_cast<std::uint32_t>(transitions_.size());
        for (std::size_t i = 1; dense == NONE && i < state.next.size(); ++i) {
            transitions_.push_back({state.next[i].character, state.next[i].state});
        }
        states_.push_back({state.length, state.link, state.end, dense, others,
                           static_cast<std::uint32_t>(transitions_.size())});
    }
}

std::int32_t CommonRunIndex::follow(std::int32_t state, char character, std::int32_t column) const {
    const State& from = states_[static_cast<std::size_t>(state)];
    if (from.dense != NONE) {
        return dense_[static_cast<std::size_t>(from.dense) + static_cast<std::size_t>(column)];
    }
    const Transition& first = first_transitions_[static_cast<std::size_t>(state)];
    if (first.character == character) {
        return first.state;
    }
    for (std::uint32_t i = from.others; i < from.last; ++i) {
        if (transitions_[i].character == character) {
            return transitions_[i].state;
        }
    }
    return NONE;
}

std::int32_t CommonRunIndex::stateOfRun(std::size_t end, std::size_t length) const {
    if (length == 0) {
        return 0;
    }
    // A suffix of the text's first end + 1 characters: the state of those, or one that its
    // suffix links lead to.
    std::int32_t state = prefix_states_[end];
    while (true) {
        const std::int32_t link = states_[static_cast<std::size_t>(state)].link;
        if (static_cast<std::size_t>(states_[static_cast<std::size_t>(link)].length) < length) {
            return state;
        }
        state = link;
    }
}

std::int32_t CommonRunIndex::heaviestRun(std::string_view other,
                                         const CharacterWeights& weights) const {
    return walk<false>(other, weights).weight;
}

SharedRun CommonRunIndex::firstHeaviestRun(std::string_view other,
                                           const CharacterWeights& weights) const {
    return walk<true>(other, weights);
}

template <bool PLACED>
SharedRun CommonRunIndex::walk(std::string_view other, const CharacterWeights& weights) const {
    // The weight of other's first i characters: a run's weight is a difference of two.
    std::vector<std::int32_t> before(other.size() + 1, 0);
    for (std::size_t i = 0; i < other.size(); ++i) {
        before[i + 1] = before[i] + weights[static_cast<std::uint8_t>(other[i])];
    }
    // The matching statistics: the longest run ending before each character, other[start, i),
    // which stands in the text ending at text_[end]; with no negative weight the heaviest run
    // ending somewhere is the longest there. `state` is the run's state, unless the run has gone
    // on along the text since it was last known.
    std::size_t start = 0;
    std::size_t end = 0;
    std::int32_t state = 0;
    bool state_known = true;
    SharedRun heaviest;
    std::size_t i = 0;
    // The run other[start, i) that ends here, weighed against the heaviest so far; placed, its
    // state is needed, which the walk takes on from here.
    const auto weigh = [&] {
        const std::int32_t weight = before[i] - before[start];
        if constexpr (PLACED) {
            if (weight < heaviest.weight || weight == 0) {
                return;
            }
            const std::size_t length = i - start;
            if (!state_known) {
                state = stateOfRun(end, length);
                state_known = true;
            }
            const auto first_end =
                static_cast<std::size_t>(states_[static_cast<std::size_t>(state)].end);
            const std::size_t from = first_end + 1 - length;
            if (weight > heaviest.weight || from < heaviest.from) {
                heaviest = {from, length, weight};
            }
        } else {
            heaviest.weight = std::max(heaviest.weight, weight);
        }
    };
    while (i < other.size()) {
        // Mostly the run goes on where it stands: no state is needed for that.
        if (start < i) {
            const std::size_t along = equalRun(other.data() + i, text_.data() + end + 1,
                                               std::min(other.size() - i, text_.size() - 1 - end));
            if (along > 0) {
                i += along;
                end += along;
                state_known = false;
                weigh();
                if (i == other.size()) {
                    break;
                }
            }
        }
        const char character = other[i];
        const std::int32_t column = column_of_[static_cast<std::uint8_t>(character)];
        ++i;
        if (column == NONE) {
            // A character the text lacks: no run goes past it.
            start = i;
            state = 0;
            state_known = true;
            continue;
        }
        if (!state_known) {
            state = stateOfRun(end, i - 1 - start);
        }
        std::int32_t next = follow(state, character, column);
        // Shorten the run from its start until it goes on with this character: the start state
        // goes on with every character the text holds.
        while (next == NONE) {
            state = states_[static_cast<std::size_t>(state)].link;
            start =
                i - 1 - static_cast<std::size_t>(states_[static_cast<std::size_t>(state)].length);
            next = follow(state, character, column);
        }
        state = next;
        state_known = true;
        end = static_cast<std::size_t>(states_[static_cast<std::size_t>(next)].end);
        weigh();
    }
    return heaviest;
}

}  // namespace copyspeed
