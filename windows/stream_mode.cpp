#include "windows/stream_mode.hpp"

#include <windows.h>

#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "backend/stream_terminal.hpp"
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

// The reader thread's blocks, and the control handler's events, which wake a wait on an input
// that stays open and silent.
class ReaderSource final : public ByteSource {
  public:
    explicit ReaderSource(HANDLE input) : reader_(readBlocks, input, inbox_) {}
    ReaderSource(const ReaderSource&) = delete;
    ReaderSource& operator=(const ReaderSource&) = delete;
    // A reader that has seen the end is joined: under wine, a thread still on its way out as the
    // process exits had the process killed. One blocked on an open, silent input is left behind.
    ~ReaderSource() override {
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

    // Takes the block that waits, or sleeps until a block, the end or a control event comes.
    // Control events first: a block waiting beside one stays untaken for now.
    bool awaitBytes(std::vector<std::uint8_t>& bytes) override {
        if (control_flags.interrupt || control_flags.terminate) {
            return true;
        }
        {
            const std::scoped_lock lock(inbox_->mutex);
            if (inbox_->holds_block) {
                bytes.insert(bytes.end(), inbox_->block.begin(), inbox_->block.end());
                inbox_->holds_block = false;
                inbox_->taken.notify_one();
                return true;
            }
            if (inbox_->ended) {
                return false;
            }
        }
        const std::array<HANDLE, 2> wake{inbox_->ready, ControlHandler::wakeEvent()};
        WaitForMultipleObjects(wake.size(), wake.data(), FALSE, INFINITE);
        return true;
    }

    void takeEvents(Terminal::Input& input) override { takeControlEvents(input); }

    [[nodiscard]] int readError() const override {
        const std::scoped_lock lock(inbox_->mutex);
        return inbox_->read_error;
    }

  private:
    ControlHandler handler_;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    std::thread reader_;
};

// A handle written through; the screen's in UTF-8 while it is a console.
class HandleSink final : public ByteSink {
  public:
    enum class Text : std::uint8_t { as_is, utf8 };
    HandleSink(HANDLE handle, Text text) : handle_(handle), text_(text) {}

    int writeAll(std::string_view data) override {
        if (text_ == Text::utf8) {
            const Utf8ConsoleOutput utf8(handle_);
            return copyspeed::writeAll(handle_, data);
        }
        return copyspeed::writeAll(handle_, data);
    }

  private:
    HANDLE handle_;
    Text text_;
};

}  // namespace

std::unique_ptr<Terminal> openStreamMode(void* input, void* output) {
    return openStreamTerminal(
        std::make_unique<ReaderSource>(input),
        std::make_unique<HandleSink>(output, HandleSink::Text::utf8),
        std::make_unique<HandleSink>(GetStdHandle(STD_ERROR_HANDLE), HandleSink::Text::as_is));
}

}  // namespace copyspeed
