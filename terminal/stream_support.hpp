#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.hpp"

namespace copyspeed {

// "copyspeed: WHAT: REASON" and a line feed, REASON the C library's words for the errno value
// `error`: how every platform's stream mode says that its input or its screen was lost.
std::string errorLine(std::string_view what, int error);

// Moves the decoded keys up to the first break request from `pending` to `out`, or the break
// request alone once nothing is before it: the keys that a Ctrl+C byte completes are taken first.
void takeKeysUpToBreak(std::deque<InputEvent>& pending, std::vector<InputEvent>& out);

}  // namespace copyspeed
