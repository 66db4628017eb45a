/*
 * Plays scripted bursts back to the program in the order they were added. type and press queue a
 * burst at the back; waitForInput stores a copy of the screen, then takes a burst from the front.
 * A scripted break waits with its burst and moves to break_on_poll_ on delivery, where the next
 * waitForInput or pollInput reports it once.
 */
#include "tests/support/scripted_terminal.hpp"

#include <utility>

#include "console/screen.hpp"

namespace copyspeed::test_support {
namespace {

constexpr Millis BURST_GAP_MS = 1000;

}  // namespace

ScriptedTerminal& ScriptedTerminal::type(std::string_view bytes) {
    std::vector<InputEvent> events;
    clock_ += BURST_GAP_MS;
    for (const char byte : bytes) {
        decoder_.feed(static_cast<std::uint8_t>(byte), clock_, events);
    }
    // All bytes of a burst share one time, so the decoder is told separately that the Esc timeout
    // has passed.
    decoder_.expire(clock_ + LONE_ESC_TIMEOUT_MS, events);
    bursts_.push_back({std::move(events), false});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::press(Key key) {
    bursts_.push_back({{InputEvent{InputEvent::Kind::key, key}}, false});
    return *this;
}

ScriptedTerminal& ScriptedTerminal::breakDuringOutput() {
    if (bursts_.empty()) {
        break_on_poll_ = true;
    } else {
        bursts_.back().break_after = true;
    }
    return *this;
}

Terminal::Input ScriptedTerminal::waitForInput(const Screen& screen) {
    Input input;
    // Input that is there already goes back before anything is shown.
    if (std::exchange(break_on_poll_, false)) {
        // This return uses up no burst and records no frame.
        input.events.push_back(InputEvent{InputEvent::Kind::break_request, {}});
        return input;
    }
    frames_.push_back(screen);
    if (bursts_.empty()) {
        input.ended = true;
        return input;
    }
    input.events = std::move(bursts_.front().events);
    break_on_poll_ = bursts_.front().break_after;
    bursts_.pop_front();
    return input;
}

Terminal::Input ScriptedTerminal::pollInput(const Screen& /*screen*/) {
    Input input;
    if (break_on_poll_) {
        break_on_poll_ = false;
        input.events.push_back(InputEvent{InputEvent::Kind::break_request, {}});
    }
    return input;
}

int ScriptedTerminal::finish(const Screen& screen) {
    final_screen_ = screen;
    finished_ = true;
    return 0;
}

}  // namespace copyspeed::test_support
