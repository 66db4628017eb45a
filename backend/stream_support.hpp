#pragma once

#include <deque>
#include <vector>

#include "console/key.hpp"

namespace copyspeed {

// Moves the decoded keys up to the first break request from `pending` to `out`, or the break
// request alone once nothing is before it: the keys that a Ctrl+C byte completes are taken first.
void takeKeysUpToBreak(std::deque<InputEvent>& pending, std::vector<InputEvent>& out);

}  // namespace copyspeed
