#include "windows/windows_io.hpp"

#include <windows.h>

#include <algorithm>
#include <limits>

#include "windows/console_control.hpp"

namespace copyspeed {

bool writeAll(void* handle, std::string_view data) {
    while (!data.empty()) {
        const auto size = static_cast<DWORD>(
            std::min<std::size_t>(data.size(), std::numeric_limits<DWORD>::max()));
        DWORD written = 0;
        if (WriteFile(handle, data.data(), size, &written, nullptr) == 0 || written == 0) {
            return false;
        }
        data.remove_prefix(written);
    }
    return true;
}

void takeControlEvents(Terminal::Input& input) {
    if (control_flags.interrupt.exchange(false)) {
        input.events.push_back(InputEvent{InputEvent::Kind::break_request, Key{}});
    }
    input.terminate = control_flags.terminate.load();
}

}  // namespace copyspeed
