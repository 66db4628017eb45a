#include "windows/console_control.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "windows/stream_mode.hpp"

namespace copyspeed {
namespace {

TEST(ControlEvents, CtrlCAndCtrlBreakAreTheBreakAndTheConsolesEndTheTermination) {
    const struct {
        std::uint32_t type;
        Recorded expected;
    } cases[] = {
        {control_event::CTRL_C, Recorded::interrupt},
        {control_event::CTRL_BREAK, Recorded::interrupt},
        {control_event::CLOSE, Recorded::terminate},
        {control_event::LOGOFF, Recorded::terminate},
        {control_event::SHUTDOWN, Recorded::terminate},
        {3, Recorded::ignored},
        {4, Recorded::ignored},
        {7, Recorded::ignored},
    };
    for (const auto& test_case : cases) {
        SCOPED_TRACE(test_case.type);
        // Recording sets a flag and never clears one: without this reset the interrupt from
        // CTRL_BREAK would still stand when CLOSE is checked.
        control_flags.interrupt = false;
        control_flags.terminate = false;
        EXPECT_EQ(recordControlEvent(test_case.type), test_case.expected);
        EXPECT_EQ(control_flags.interrupt.load(), test_case.expected == Recorded::interrupt);
        EXPECT_EQ(control_flags.terminate.load(), test_case.expected == Recorded::terminate);
    }
}

// A descriptor's handle, as the stream mode takes it; the C runtime gives it as an integer.
void* handleOf(int descriptor) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<void*>(_get_osfhandle(descriptor));
}

// The stream mode on a pipe that stays open and silent: an event of the handler's, scripted from
// another thread, ends the wait.
Terminal::Input inputAfterEvent(std::uint32_t type) {
    int ends[2] = {-1, -1};
    EXPECT_EQ(_pipe(ends, 4096, _O_BINARY), 0);
    std::FILE* output = std::tmpfile();
    Terminal::Input input;
    {
        const auto terminal = openStreamMode(handleOf(ends[0]), handleOf(_fileno(output)));
        std::thread handler([type] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            handleControlEvent(type);
        });
        input = terminal->waitForInput(Screen{});
        handler.join();
    }
    // The end of the input lets the reader thread go; the read end stays with it.
    _close(ends[1]);
    std::fclose(output);
    return input;
}

TEST(ControlEvents, EndTheWaitForAKeyWhileTheInputStaysOpenAndSilent) {
    const Terminal::Input broken = inputAfterEvent(control_event::CTRL_BREAK);
    const std::vector<InputEvent> break_request{{InputEvent::Kind::break_request, Key{}}};
    EXPECT_EQ(broken.events, break_request);
    EXPECT_FALSE(broken.terminate);

    // A closing console shows up as the terminate flag alone, with no input event beside it.
    const Terminal::Input closed = inputAfterEvent(control_event::CLOSE);
    EXPECT_TRUE(closed.events.empty());
    EXPECT_TRUE(closed.terminate);
}

}  // namespace
}  // namespace copyspeed
