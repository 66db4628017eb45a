#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"
#include "lines/fatal_error.hpp"
#include "lines/print_item.hpp"
#include "numbers/entry_items.hpp"
#include "numbers/extended.hpp"

namespace copyspeed {

// Thrown by endProgram and caught only by the program's entry: the one way the program ends, from
// any depth, so that whoever owns the terminal can always hand it back.
struct ProgramEnd {};

[[noreturn]] void endProgram();

enum class ItemKind : std::uint8_t { number, text };

// The one item a prompted entry yields: the number for a number item, the text for a text item.
struct EntryItem {
    Extended number{};
    std::string text;
};

// Keys taken from the terminal and not yet read, oldest first: the events as the terminal
// delivered them (keys only), read from `next`. A delivery into an empty queue is taken over
// whole; otherwise the read part is dropped once it is at least half of the buffer, so that the
// buffer stays within twice the keys waiting.
struct KeyQueue {
    std::vector<InputEvent> events;
    std::size_t next = 0;

    [[nodiscard]] bool empty() const { return next == events.size(); }
    Key pop() { return events[next++].key; }
    // Every event of `keys` is a key.
    void append(std::vector<InputEvent>& keys) {
        if (empty()) {
            events.swap(keys);
            next = 0;
            return;
        }
        if (next >= events.size() - next) {
            events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(next));
            next = 0;
        }
        events.insert(events.end(), keys.begin(), keys.end());
    }
    void clear() {
        events.clear();
        next = 0;
    }
};

// The text console of the whole run: the screen model, the key queue, the break request and the
// line editor, drawing on and reading from a Terminal.
//
// "Ends" below means the operation may end the program through endProgram: on a break request,
// at the end of the input, on a signal to terminate, or with a fatal error.
class TextConsole {
  public:
    explicit TextConsole(Terminal& terminal) : terminal_(terminal) {}

    [[nodiscard]] const Screen& screen() const { return screen_; }

    // Never ends.
    void clearScreen();
    void endLine();
    // Ends with error 5 on an argument out of range.
    void locate(int row, int column, int visible, int first_line, int last_line);
    void setColours(std::optional<int> foreground, std::optional<int> background,
                    std::optional<int> border);
    // Each item is written only when no break request is pending; ends on one. printNumber ends
    // with error 6 on a value that is not finite, printUsing with error 5 on a format without a
    // field.
    void printText(std::string_view text);
    void printNumber(double value);
    void printUsing(std::string_view format, std::initializer_list<double> values);
    // One item of a line, written as printText, printNumber or printUsing writes it.
    void print(const PrintItem& item);
    // The items of the line, then the end of the line.
    void printLine(const PrintLine& line);

    // The prompt exactly as given, the line editor, the end of the line, then the one item of
    // the line. Ends while waiting for a key.
    EntryItem promptedInput(std::string_view prompt, ItemKind kind);
    // The line exactly as typed, then the end of the line. Ends while waiting for a key.
    std::string lineInput();
    // Sleeps until input comes when no key waits, so that a loop around it costs nothing; then
    // whether a key waits, without taking it. Ends only when no key will ever come.
    bool waitForKey();
    // The next key as text (its code, or code 0 and its scan code), the empty text when none
    // waits. Ends on a break request.
    std::string readKey();
    // Ends on a break request.
    void checkBreak();

    // "Error N at pgm-ctr: P" on the row below the cursor, then the end of the program.
    [[noreturn]] void reportFatalError(int error_number, FatalPlace place);

  private:
    void take(Terminal::Input input);
    void actOnBreak();
    Key blockingKeyRead();
    std::string editLine();

    Terminal& terminal_;
    Screen screen_{};
    KeyQueue queue_;
    bool break_requested_ = false;
    bool input_ended_ = false;
};

// The positioned write of every screen: the cursor at the row and column, visible, shaped as scan
// lines 4 to 5.
void locateAt(TextConsole& console, int row, int column);
// locateAt, the text, end of line.
void writeLineAt(TextConsole& console, int row, int column, std::string_view text);
// Waits for any key, with a break check on every pass, and drops it. Ends on a break request.
void waitForAnyKey(TextConsole& console);

}  // namespace copyspeed
