/*
 * Splits queued input into batches, so that a break request arrives alone.
 */
#include "backend/stream_support.hpp"

namespace copyspeed {

void takeKeysUpToBreak(std::deque<InputEvent>& pending, std::vector<InputEvent>& out) {
    while (!pending.empty()) {
        const bool is_break = pending.front().kind == InputEvent::Kind::break_request;
        // The break stays queued for the next call with an empty `out`.
        if (is_break && !out.empty()) {
            return;
        }
        out.push_back(pending.front());
        pending.pop_front();
        if (is_break) {
            return;
        }
    }
}

}  // namespace copyspeed
