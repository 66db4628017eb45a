#include "windows/console_mode.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "backend/renderer.hpp"
#include "backend/stream_terminal.hpp"
#include "backend/terminal_view.hpp"
#include "windows/console_cells.hpp"
#include "windows/console_control.hpp"
#include "windows/console_keys.hpp"
#include "windows/windows_io.hpp"

namespace copyspeed {
namespace {

// The input events one read takes at most.
constexpr DWORD EVENTS_PER_READ = 64;

// The console's input mode for the program while this lives: keys one by one, no echo, window
// size events; Ctrl+C stays with the control handler. The output mode, the cursor and the colours
// are put back too.
class ConsoleState {
  public:
    ConsoleState(HANDLE input, HANDLE output) : input_(input), output_(output) {
        // Everything is read before anything changes, so that the destructor has the old values to
        // write back. Colours that cannot be read stay at light grey on black.
        GetConsoleMode(input_, &input_mode_);
        GetConsoleMode(output_, &output_mode_);
        GetConsoleCursorInfo(output_, &cursor_);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (GetConsoleScreenBufferInfo(output_, &info) != 0) {
            attributes_ = info.wAttributes;
        }
        // Starting from the saved mode keeps the settings not named here as the user had them.
        // With virtual terminal input off, cursor and function keys arrive as key records with
        // scan codes, which the translator works from, not as escape sequences.
        DWORD mode =
            input_mode_ & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                              ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
        mode |= ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
        SetConsoleMode(input_, mode);
    }
    ConsoleState(const ConsoleState&) = delete;
    ConsoleState& operator=(const ConsoleState&) = delete;
    ~ConsoleState() {
        SetConsoleTextAttribute(output_, attributes_);
        SetConsoleCursorInfo(output_, &cursor_);
        SetConsoleMode(output_, output_mode_);
        SetConsoleMode(input_, input_mode_);
    }

  private:
    HANDLE input_;
    HANDLE output_;
    DWORD input_mode_ = 0;
    DWORD output_mode_ = 0;
    CONSOLE_CURSOR_INFO cursor_{};
    WORD attributes_ = LIGHT_GREY_ON_BLACK;
};

class ConsoleMode final : public Terminal {
  public:
    ConsoleMode(HANDLE input, HANDLE output)
        : input_(input), output_(output), state_(std::in_place, input, output) {}
    ConsoleMode(const ConsoleMode&) = delete;
    ConsoleMode& operator=(const ConsoleMode&) = delete;
    ~ConsoleMode() override { handBack(); }

    Input waitForInput(const Screen& screen) override {
        Input input = pollInput(screen);
        if (worthReturning(input)) {
            return input;
        }
        readWaiting(input);
        if (worthReturning(input)) {
            return input;
        }
        // Drawing waits until here, so that keys typed ahead are handed over without a redraw
        // between them.
        show(screen);
        for (;;) {
            // The input handle stays signalled while any record is unread, so readWaiting has to
            // empty the queue or the next wait would return at once.
            const std::array<HANDLE, 2> wake{input_, ControlHandler::wakeEvent()};
            if (WaitForMultipleObjects(wake.size(), wake.data(), FALSE, INFINITE) == WAIT_FAILED) {
                input.ended = true;
                return input;
            }
            takeControlEvents(input);
            if (!worthReturning(input)) {
                readWaiting(input);
            }
            if (worthReturning(input)) {
                return input;
            }
            // A resize alone is nothing to return to the program: the same screen is drawn again
            // in the new window and the wait goes on.
            if (resized_) {
                show(screen);
            }
        }
    }

    // The control handler's events only: keys are read when the program waits for one.
    Input pollInput(const Screen& /*screen*/) override {
        Input input;
        // After finish the console is no longer the program's, so the end is reported without
        // touching it; waitForInput comes through here too and returns at once.
        if (finished_) {
            input.ended = true;
            return input;
        }
        takeControlEvents(input);
        if (!input.events.empty()) {
            // The break request drops what was typed before it, as a Ctrl+C byte does.
            FlushConsoleInputBuffer(input_);
            // Keys already translated have left the console's own buffer, so the flush does not
            // reach them.
            keys_.clear();
        }
        return input;
    }

    int finish(const Screen& screen) override {
        if (finished_) {
            return 0;
        }
        // The cursor is left visible where the console's cursor stands.
        const Screen last = lastScreen(screen, true);
        show(last);
        if (!fits_) {
            showCropped(last);
        }
        handBack();
        return 0;
    }

  private:
    [[nodiscard]] bool worthReturning(const Input& input) const {
        return !input.events.empty() || input.ended || input.terminate || !keys_.empty();
    }

    // The input events that wait, as keys; the keys go out one read at a time.
    void readWaiting(Input& input) {
        for (;;) {
            DWORD waiting = 0;
            if (GetNumberOfConsoleInputEvents(input_, &waiting) == 0) {
                input.ended = true;
                return;
            }
            if (waiting == 0) {
                break;
            }
            std::array<INPUT_RECORD, EVENTS_PER_READ> records{};
            DWORD read = 0;
            if (ReadConsoleInputW(input_, records.data(), records.size(), &read) == 0) {
                input.ended = true;
                return;
            }
            std::vector<InputEvent> events;
            for (DWORD i = 0; i < read; ++i) {
                const INPUT_RECORD& record = records[i];
                if (record.EventType == KEY_EVENT) {
                    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
                    translator_.translate(
                        ConsoleKey{.key_down = key.bKeyDown != 0,
                                   .repeat_count = key.wRepeatCount,
                                   .virtual_key = key.wVirtualKeyCode,
                                   .scan_code = key.wVirtualScanCode,
                                   .character = static_cast<char16_t>(key.uChar.UnicodeChar)},
                        events);
                } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
                    resized_ = true;
                }
            }
            keys_.add(events);
        }
        deliver(input);
    }

    // Keys up to a break request, or the break request alone, as the stream modes hand them on.
    void deliver(Input& input) { keys_.takeUpToBreak(input.events); }

    // The window's size and place in the buffer, read afresh: a change draws everything.
    void readWindow() {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (GetConsoleScreenBufferInfo(output_, &info) == 0) {
            return;
        }
        const SMALL_RECT window = info.srWindow;
        const TerminalSize size{window.Bottom - window.Top + 1, window.Right - window.Left + 1};
        if (size.rows != size_.rows || size.columns != size_.columns || window.Left != left_ ||
            window.Top != top_ || !known_) {
            size_ = size;
            left_ = window.Left;
            top_ = window.Top;
            fits_ = screenFits(size);
            known_ = false;
            notice_shown_ = false;
            clearWindow();
        }
    }

    // Goes row by row because a fill runs on into the next row of the buffer, which may be wider
    // than the window. Characters and colours are separate fills, and neither moves the cursor.
    void clearWindow() const {
        DWORD written = 0;
        for (SHORT row = 0; row < size_.rows; ++row) {
            const COORD start{left_, static_cast<SHORT>(top_ + row)};
            FillConsoleOutputCharacterW(output_, L' ', static_cast<DWORD>(size_.columns), start,
                                        &written);
            FillConsoleOutputAttribute(output_, LIGHT_GREY_ON_BLACK,
                                       static_cast<DWORD>(size_.columns), start, &written);
        }
    }

    void show(const Screen& screen) {
        if (finished_) {
            return;
        }
        resized_ = false;
        readWindow();
        if (!fits_) {
            showNotice();
            return;
        }
        const int rows = shownScreenRows(size_.rows);
        std::vector<CHAR_INFO> cells(static_cast<std::size_t>(rows) * SCREEN_COLUMNS);
        bool changed = !known_;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const ConsoleCell cell = consoleCell(screen.cells[i]);
            changed = changed || cell != shown_[i];
            shown_[i] = cell;
            cells[i].Char.UnicodeChar = static_cast<WCHAR>(cell.character);
            cells[i].Attributes = cell.attributes;
        }
        if (changed) {
            SMALL_RECT region{left_, top_, static_cast<SHORT>(left_ + SCREEN_COLUMNS - 1),
                              static_cast<SHORT>(top_ + rows - 1)};
            WriteConsoleOutputW(output_, cells.data(),
                                COORD{SCREEN_COLUMNS, static_cast<SHORT>(rows)}, COORD{0, 0},
                                &region);
            known_ = true;
        }
        showCursor(screen, rows);
    }

    void showCursor(const Screen& screen, int rows) {
        // Screen rows and columns count from 1, buffer positions from 0: row 1, column 1 in a
        // window at left 0, top 100 is buffer column 0, row 100. A cursor below the rows shown is
        // hidden and not moved, because the console scrolls its window after a cursor placed
        // outside it.
        const bool visible = screen.cursor_visible && screen.row <= rows;
        CONSOLE_CURSOR_INFO cursor{static_cast<DWORD>(cursorSizePercent(screen.cursor_first_line,
                                                                        screen.cursor_last_line)),
                                   visible ? TRUE : FALSE};
        SetConsoleCursorInfo(output_, &cursor);
        if (visible) {
            SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(left_ + screen.column - 1),
                                                    static_cast<SHORT>(top_ + screen.row - 1)});
        }
    }

    // The notice asking for a larger console, in its default colours, once per size.
    void showNotice() {
        if (notice_shown_) {
            return;
        }
        notice_shown_ = true;
        SHORT row = 0;
        for (const std::string& line : tooSmallNoticeLines(size_)) {
            // Widens byte by byte, which is right only while the notice is plain ASCII.
            const std::wstring text(line.begin(), line.end());
            DWORD written = 0;
            WriteConsoleOutputCharacterW(output_, text.data(), static_cast<DWORD>(text.size()),
                                         COORD{left_, static_cast<SHORT>(top_ + row)}, &written);
            ++row;
        }
        SetConsoleCursorPosition(output_, COORD{left_, static_cast<SHORT>(top_ + row)});
    }

    // The part of the screen that fits a console too small for it, in the console's colours, and
    // the cursor at the start of the line below it: how the program leaves such a console.
    void showCropped(const Screen& screen) const {
        clearWindow();
        const int rows = croppedScreenRows(size_);
        const int columns = std::min(SCREEN_COLUMNS, size_.columns);
        for (int row = 1; row <= rows; ++row) {
            std::wstring text;
            for (int column = 1; column <= columns; ++column) {
                text += static_cast<wchar_t>(consoleCell(screen.at(row, column)).character);
            }
            DWORD written = 0;
            WriteConsoleOutputCharacterW(output_, text.data(), static_cast<DWORD>(text.size()),
                                         COORD{left_, static_cast<SHORT>(top_ + row - 1)},
                                         &written);
        }
        SetConsoleCursorPosition(output_,
                                 COORD{left_, static_cast<SHORT>(top_ + std::max(rows, 0))});
    }

    // The undo of every change, in the reverse order of making them.
    void handBack() {
        finished_ = true;
        // Resetting an empty optional does nothing, so finish and the destructor can both come
        // here.
        state_.reset();
    }

    HANDLE input_;
    HANDLE output_;
    ControlHandler handler_;
    std::optional<ConsoleState> state_;
    ConsoleKeyTranslator translator_;
    PendingKeys keys_;  // translated, not yet delivered
    std::array<ConsoleCell, SCREEN_CELLS> shown_{};
    TerminalSize size_;
    SHORT left_ = 0;
    SHORT top_ = 0;
    bool known_ = false;  // shown_ is what the console shows
    bool fits_ = true;
    bool notice_shown_ = false;
    bool resized_ = false;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<Terminal> openConsoleMode(void* input, void* output) {
    return std::make_unique<ConsoleMode>(input, output);
}

}  // namespace copyspeed
