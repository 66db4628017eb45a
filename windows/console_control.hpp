#pragma once

#include <atomic>
#include <cstdint>

namespace copyspeed {

// What the console control handler has recorded and not yet taken. The handler runs on a thread
// of its own: it only sets these and wakes the main loop, which acts on them.
struct ControlFlags {
    std::atomic<bool> interrupt{false};  // Ctrl+C or Ctrl+Break: the break request
    std::atomic<bool> terminate{false};  // the console closes, the user logs off, shutdown
};
extern ControlFlags control_flags;

// The control event types, as Windows numbers them.
namespace control_event {
inline constexpr std::uint32_t CTRL_C = 0;
inline constexpr std::uint32_t CTRL_BREAK = 1;
inline constexpr std::uint32_t CLOSE = 2;
inline constexpr std::uint32_t LOGOFF = 5;
inline constexpr std::uint32_t SHUTDOWN = 6;
}  // namespace control_event

enum class Recorded : std::uint8_t { ignored, interrupt, terminate };
// Records one control event in control_flags and says what it was.
Recorded recordControlEvent(std::uint32_t type);

// What the handler does with an event, the wait for a closing console aside: records it and,
// unless ignored, wakes the main loop through ControlHandler::wakeEvent().
Recorded handleControlEvent(std::uint32_t type);

// Installs the recording control handler while it lives. The handler wakes the main loop through
// wakeEvent(). The console's closing ends the process once the handler returns, so the handler
// waits, a few seconds at most, until this has gone: the main loop has then handed the console
// back.
class ControlHandler {
  public:
    ControlHandler();
    ControlHandler(const ControlHandler&) = delete;
    ControlHandler& operator=(const ControlHandler&) = delete;
    ~ControlHandler();

    // An auto-reset event (a HANDLE), set by every event the handler records.
    [[nodiscard]] static void* wakeEvent();
};

}  // namespace copyspeed
