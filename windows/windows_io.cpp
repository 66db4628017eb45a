/*
 * Turns Windows write failures into errno values and moves the control handler's flags into a
 * terminal's Input.
 */
#include "windows/windows_io.hpp"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>

#include "console/terminal.hpp"
#include "windows/console_control.hpp"

namespace copyspeed {

int errnoForWindowsError(std::uint32_t error) {
    switch (error) {
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED:
            return EPIPE;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        default:
            return EIO;
    }
}

int writeAll(void* handle, std::string_view data) {
    while (!data.empty()) {
        // WriteFile takes a DWORD count, so 5 GiB of data needs at least two rounds.
        const auto size = static_cast<DWORD>(
            std::min<std::size_t>(data.size(), std::numeric_limits<DWORD>::max()));
        DWORD written = 0;
        if (WriteFile(handle, data.data(), size, &written, nullptr) == 0) {
            return errnoForWindowsError(GetLastError());
        }
        // A success that wrote nothing would leave data unchanged and could loop forever.
        if (written == 0) {
            return EIO;
        }
        data.remove_prefix(written);
    }
    return 0;
}

void takeControlEvents(Terminal::Input& input) {
    // The exchange reads and clears in one step, so an interrupt set just afterwards stays for the
    // next call.
    if (control_flags.interrupt.exchange(false)) {
        input.events.push_back(InputEvent{InputEvent::Kind::break_request, Key{}});
    }
    input.terminate = control_flags.terminate.load();
}

}  // namespace copyspeed
