#include "windows/console_control.hpp"

#include <windows.h>

namespace copyspeed {

ControlFlags control_flags;

static_assert(control_event::CTRL_C == CTRL_C_EVENT &&
              control_event::CTRL_BREAK == CTRL_BREAK_EVENT &&
              control_event::CLOSE == CTRL_CLOSE_EVENT &&
              control_event::LOGOFF == CTRL_LOGOFF_EVENT &&
              control_event::SHUTDOWN == CTRL_SHUTDOWN_EVENT);

namespace {

// How long the handler holds a closing console open for the hand-back: Windows ends the process
// after five seconds whatever the handler does.
constexpr DWORD CLOSE_WAIT_MS = 4000;

// The handler's events: the wake-up, and the sign that the console has been handed back. Both
// live as long as the process, as the handler may still run while the program ends.
HANDLE wake_event = nullptr;
HANDLE handed_back_event = nullptr;

BOOL WINAPI onControlEvent(DWORD type) {
    const Recorded recorded = handleControlEvent(type);
    if (recorded == Recorded::ignored) {
        return FALSE;
    }
    if (recorded == Recorded::terminate) {
        WaitForSingleObject(handed_back_event, CLOSE_WAIT_MS);
    }
    return TRUE;
}

}  // namespace

Recorded recordControlEvent(std::uint32_t type) {
    switch (type) {
        case control_event::CTRL_C:
        case control_event::CTRL_BREAK:
            control_flags.interrupt = true;
            return Recorded::interrupt;
        case control_event::CLOSE:
        case control_event::LOGOFF:
        case control_event::SHUTDOWN:
            control_flags.terminate = true;
            return Recorded::terminate;
        default:
            return Recorded::ignored;
    }
}

Recorded handleControlEvent(std::uint32_t type) {
    const Recorded recorded = recordControlEvent(type);
    if (recorded != Recorded::ignored) {
        SetEvent(wake_event);
    }
    return recorded;
}

ControlHandler::ControlHandler() {
    control_flags.interrupt = false;
    control_flags.terminate = false;
    if (wake_event == nullptr) {
        wake_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        handed_back_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ResetEvent(handed_back_event);
    SetConsoleCtrlHandler(onControlEvent, TRUE);
}

ControlHandler::~ControlHandler() {
    SetConsoleCtrlHandler(onControlEvent, FALSE);
    SetEvent(handed_back_event);
}

void* ControlHandler::wakeEvent() {
    return wake_event;
}

}  // namespace copyspeed
