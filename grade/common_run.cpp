#include "grade/common_run.hpp"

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

// The online construction: the automaton of the text so far, one character longer. Returns the
// state of the whole text.
std::int32_t extend(std::vector<GrowingState>& states, std::int32_t last, char character) {
    const auto at = [&states](std::int32_t state) -> GrowingState& {
        return states[static_cast<std::size_t>(state)];
    };
    const auto added = static_cast<std::int32_t>(states.size());
    states.push_back({at(last).length + 1, -1, {}});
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

CommonRunIndex::CommonRunIndex(std::string_view text) {
    std::vector<GrowingState> states;
    states.reserve((2 * text.size()) + 1);
    states.emplace_back();
    std::int32_t last = 0;
    for (const char character : text) {
        last = extend(states, last, character);
    }
    // Frozen into flat arrays, which the walk reads without a pointer to follow.
    length_.reserve(states.size());
    link_.reserve(states.size());
    first_transition_.reserve(states.size() + 1);
    for (const GrowingState& state : states) {
        length_.push_back(state.length);
        link_.push_back(state.link);
        first_transition_.push_back(static_cast<std::uint32_t>(transitions_.size()));
        for (const GrowingTransition& transition : state.next) {
            transitions_.push_back({transition.character, transition.state});
        }
    }
    first_transition_.push_back(static_cast<std::uint32_t>(transitions_.size()));
    from_start_.fill(NONE);
    for (const GrowingTransition& transition : states.front().next) {
        from_start_.at(static_cast<std::uint8_t>(transition.character)) = transition.state;
    }
}

std::int32_t CommonRunIndex::follow(std::int32_t state, char character) const {
    if (state == 0) {
        return from_start_.at(static_cast<std::uint8_t>(character));
    }
    const auto index = static_cast<std::size_t>(state);
    for (std::uint32_t i = first_transition_[index]; i < first_transition_[index + 1]; ++i) {
        if (transitions_[i].character == character) {
            return transitions_[i].state;
        }
    }
    return NONE;
}

std::vector<std::int32_t> CommonRunIndex::commonRunLengths(std::string_view other) const {
    std::vector<std::int32_t> lengths;
    lengths.reserve(other.size());
    std::int32_t state = 0;
    std::int32_t length = 0;
    for (const char character : other) {
        // Shorten the run from its start until it goes on with this character, if ever.
        std::int32_t next = follow(state, character);
        while (next == NONE && state != 0) {
            state = link_[static_cast<std::size_t>(state)];
            length = length_[static_cast<std::size_t>(state)];
            next = follow(state, character);
        }
        if (next == NONE) {
            length = 0;
        } else {
            state = next;
            ++length;
        }
        lengths.push_back(length);
    }
    return lengths;
}

}  // namespace copyspeed
