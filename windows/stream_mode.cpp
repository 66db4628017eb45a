#include "windows/stream_mode.hpp"

#include <windows.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "backend/key_decoder.hpp"
#include "backend/screen_text.hpp"
#include "backend/stream_support.hpp"
#include "windows/console_control.hpp"
#include "windows/windows_io.hpp"

namespace copyspeed {
namespace {

constexpr DWORD READ_BLOCK_SIZE = 4096;

// What the reader thread hands over, one block at a time, so that input is taken only as keys
// are asked for. A read from a pipe that stays open and silent cannot be cut short (a cancelled
// ReadFile is not either), so the reader runs on a thread of its own, which may outlive the
// terminal: it shares this with it and is left to the end of the process.
struct Inbox {
    Inbox() = default;
    Inbox(const Inbox&) = delete;
    Inbox& operator=(const Inbox&) = delete;
    ~Inbox() { CloseHandle(ready); }

    std::mutex mutex;
    std::condition_variable taken;
    std::vector<std::uint8_t> block;  // read, not yet taken
    bool holds_block = false;
    bool ended = false;
    int read_error = 0;  // errno's word for why the input ended, 0 at its plain end
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // a block or the end
};

// A folder fails to read with a word of its own.
int readErrorFor(HANDLE input, DWORD error) {
    FILE_BASIC_INFO information{};
    if (GetFileInformationByHandleEx(input, FileBasicInfo, &information, sizeof information) != 0 &&
        (information.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return EISDIR;
    }
    return errnoForWindowsError(error);
}

void readBlocks(HANDLE input, const std::shared_ptr<Inbox>& inbox) {
    std::vector<std::uint8_t> scratch(READ_BLOCK_SIZE);
    for (;;) {
        DWORD count = 0;
        const bool read = ReadFile(input, scratch.data(), READ_BLOCK_SIZE, &count, nullptr) != 0;
        const DWORD error = read ? ERROR_SUCCESS : GetLastError();
        std::unique_lock lock(inbox->mutex);
        if (!read || count == 0) {
            // A pipe whose writer has gone fails with ERROR_BROKEN_PIPE, a file ends with no
            // byte: both are the plain end of the input.
            if (!read && error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) {
                inbox->read_error = readErrorFor(input, error);
            }
            inbox->ended = true;
            SetEvent(inbox->ready);
            return;
        }
        inbox->block.assign(scratch.begin(), scratch.begin() + count);
        inbox->holds_block = true;
        SetEvent(inbox->ready);
        inbox->taken.wait(lock, [&inbox] { return !inbox->holds_block; });
    }
}

// UTF-8 output while this lives, when the output is a console rather than a file or a pipe.
class Utf8ConsoleOutput {
  public:
    explicit Utf8ConsoleOutput(HANDLE output) {
        DWORD mode = 0;
        if (GetConsoleMode(output, &mode) != 0) {
            previous_ = GetConsoleOutputCP();
            SetConsoleOutputCP(CP_UTF8);
        }
    }
    Utf8ConsoleOutput(const Utf8ConsoleOutput&) = delete;
    Utf8ConsoleOutput& operator=(const Utf8ConsoleOutput&) = delete;
    ~Utf8ConsoleOutput() {
        if (previous_ != 0) {
            SetConsoleOutputCP(previous_);
        }
    }

  private:
    UINT previous_ = 0;
};

class StreamMode final : public Terminal {
  public:
    StreamMode(HANDLE input, HANDLE output) : output_(output), reader_(readBlocks, input, inbox_) {}
    StreamMode(const StreamMode&) = delete;
    StreamMode& operator=(const StreamMode&) = delete;
    // A reader that has seen the end is joined: under wine, a thread still on its way out as the
    // process exits had the process killed. One blocked on an open, silent input is left behind.
    ~StreamMode() override {
        bool ended = false;
        {
            const std::scoped_lock lock(inbox_->mutex);
            ended = inbox_->ended;
        }
        if (ended) {
            reader_.join();
        } else {
            reader_.detach();
        }
    }

    Input waitForInput(const Screen& screen) override {
        Input input = pollInput(screen);
        while (input.events.empty() && !input.ended && !input.terminate) {
            if (!decoded_.empty()) {
                takeKeysUpToBreak(decoded_, input.events);
            } else {
                awaitBytes();
            }
            takeControlEvents(input);
            input.ended = nothingLeft();
        }
        return input;
    }

    // Control events only: a key is taken from the input only when the program waits for one.
    Input pollInput(const Screen& /*screen*/) override {
        Input input;
        takeControlEvents(input);
        input.ended = nothingLeft();
        return input;
    }

    // A failed read of the input, or a screen not written whole, is said and gives status 1: a
    // lost screen is never reported as success.
    int finish(const Screen& screen) override {
        if (!finished_) {
            finished_ = true;
            int read_error = 0;
            {
                const std::scoped_lock lock(inbox_->mutex);
                read_error = inbox_->read_error;
            }
            if (read_error != 0) {
                complain("read error", read_error);
            }
            int write_error = 0;
            {
                const Utf8ConsoleOutput utf8(output_);
                write_error = writeAll(output_, screenAsText(screen));
            }
            if (write_error != 0) {
                complain("write error", write_error);
            }
            status_ = read_error != 0 || write_error != 0 ? 1 : 0;
        }
        return status_;
    }

  private:
    // Takes the block that waits and decodes it, or sleeps until a block, the end or a control
    // event comes. Control events first: a block waiting beside one stays untaken for now. The
    // bytes all count as arriving at once: the next byte, not a timer, tells a lone Esc from an
    // escape sequence.
    void awaitBytes() {
        if (control_flags.interrupt || control_flags.terminate) {
            return;
        }
        std::vector<InputEvent> events;
        {
            const std::scoped_lock lock(inbox_->mutex);
            if (inbox_->holds_block) {
                for (const std::uint8_t byte : inbox_->block) {
                    decoder_.feed(byte, 0, events);
                }
                inbox_->holds_block = false;
                inbox_->taken.notify_one();
            } else if (inbox_->ended) {
                decoder_.finish(events);
                ended_ = true;
            }
        }
        if (events.empty() && !ended_) {
            const std::array<HANDLE, 2> wake{inbox_->ready, ControlHandler::wakeEvent()};
            WaitForMultipleObjects(wake.size(), wake.data(), FALSE, INFINITE);
        }
        decoded_.insert(decoded_.end(), events.begin(), events.end());
    }

    [[nodiscard]] bool nothingLeft() const { return ended_ && decoded_.empty(); }

    ControlHandler handler_;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    KeyDecoder decoder_;
    std::deque<InputEvent> decoded_;  // decoded, not yet delivered
    HANDLE output_;
    std::thread reader_;
    bool ended_ = false;
    bool finished_ = false;
    int status_ = 0;
};

}  // namespace

std::unique_ptr<Terminal> openStreamMode(void* input, void* output) {
    return std::make_unique<StreamMode>(input, output);
}

}  // namespace copyspeed
