#include "grade/common_run.hpp"

#include <algorithm>
#include <cstddef>

namespace copyspeed {

CommonRunIndex::CommonRunIndex(std::string_view text) {
    states_.reserve((2 * text.size()) + 1);
    states_.emplace_back();
    for (const char character : text) {
        extend(character);
    }
}

std::int32_t CommonRunIndex::follow(std::int32_t state, char character) const {
    const std::vector<Transition>& next = states_[static_cast<std::size_t>(state)].next;
    const auto found = std::find_if(next.begin(), next.end(), [character](const Transition& t) {
        return t.character == character;
    });
    return found == next.end() ? -1 : found->state;
}

void CommonRunIndex::setTransition(std::int32_t state, char character, std::int32_t target) {
    std::vector<Transition>& next = states_[static_cast<std::size_t>(state)].next;
    auto found = std::find_if(next.begin(), next.end(), [character](const Transition& t) {
        return t.character == character;
    });
    if (found == next.end()) {
        next.push_back({character, target});
    } else {
        found->state = target;
    }
}

// The online construction: the automaton of the text so far, one character longer.
void CommonRunIndex::extend(char character) {
    const auto added = static_cast<std::int32_t>(states_.size());
    states_.push_back({states_[static_cast<std::size_t>(last_)].length + 1, -1, {}});
    std::int32_t state = last_;
    while (state != -1 && follow(state, character) == -1) {
        setTransition(state, character, added);
        state = states_[static_cast<std::size_t>(state)].link;
    }
    if (state == -1) {
        states_[static_cast<std::size_t>(added)].link = 0;
    } else {
        const std::int32_t reached = follow(state, character);
        const std::int32_t state_length = states_[static_cast<std::size_t>(state)].length;
        if (states_[static_cast<std::size_t>(reached)].length == state_length + 1) {
            states_[static_cast<std::size_t>(added)].link = reached;
        } else {
            // The reached state also ends longer runs: split off the shorter ones.
            const auto clone = static_cast<std::int32_t>(states_.size());
            State split = states_[static_cast<std::size_t>(reached)];
            split.length = state_length + 1;
            states_.push_back(std::move(split));
            while (state != -1 && follow(state, character) == reached) {
                setTransition(state, character, clone);
                state = states_[static_cast<std::size_t>(state)].link;
            }
            states_[static_cast<std::size_t>(reached)].link = clone;
            states_[static_cast<std::size_t>(added)].link = clone;
        }
    }
    last_ = added;
}

std::vector<std::int32_t> CommonRunIndex::commonRunLengths(std::string_view other) const {
    std::vector<std::int32_t> lengths;
    lengths.reserve(other.size());
    std::int32_t state = 0;
    std::int32_t length = 0;
    for (const char character : other) {
        // Shorten the run from its start until it goes on with this character, if ever.
        while (state != 0 && follow(state, character) == -1) {
            state = states_[static_cast<std::size_t>(state)].link;
            length = states_[static_cast<std::size_t>(state)].length;
        }
        const std::int32_t next = follow(state, character);
        if (next == -1) {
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
