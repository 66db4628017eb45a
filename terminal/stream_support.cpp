/*
 * Words error lines, and hands out queued keys in batches that never mix a break request with
 * other keys.
 */
#include "terminal/stream_support.hpp"

#include <system_error>

namespace copyspeed {

std::string errorLine(std::string_view what, int error) {
    std::string line = "copyspeed: ";
    line += what;
    line += ": ";
    line += std::generic_category().message(error);
    line += '\n';
    return line;
}

void takeKeysUpToBreak(std::deque<InputEvent>& pending, std::vector<InputEvent>& out) {
    while (!pending.empty()) {
        const bool is_break = pending.front().kind == InputEvent::Kind::break_request;
        // With A, break, B pending, one call moves A; the next, given an empty `out`, moves the
        // break alone and leaves B.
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
