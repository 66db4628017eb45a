#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "console/extended.hpp"
#include "console/key.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"

namespace copyspeed {

// Thrown by endProgram and caught only by the program's entry: the one way the program ends, from
// any depth, so that whoever owns the terminal can always hand it back.
struct ProgramEnd {};

[[noreturn]] void endProgram();

// Error numbers of the fatal error line.
inline constexpr int ERROR_ILLEGAL_FUNCTION_CALL = 5;
inline constexpr int ERROR_OVERFLOW = 6;

// The longest entry the line editor takes.
inline constexpr std::size_t LINE_LIMIT = 255;

struct EntryOptions {
    bool no_question_mark = true;
    bool stay_on_line = false;
};

enum class ItemKind : std::uint8_t { number, text };

// The one item a prompted entry yields: the number for a number item, the text for a text item.
struct EntryItem {
    Extended number{};
    std::string text;
};

// The text console of the whole run: the screen model, the key queue, the break request and the
// line editor, drawing on and reading from a Terminal.
class TextConsole {
  public:
    explicit TextConsole(Terminal& terminal) : terminal_(terminal) {}

    [[nodiscard]] const Screen& screen() const { return screen_; }

    void clearScreen();
    void locate(int row, int column, int visible, int first_line, int last_line);
    void setColors(std::optional<int> foreground, std::optional<int> background,
                   std::optional<int> border);
    void printText(std::string_view text);
    void endLine();
    void printNumber(double value);
    void printUsing(std::string_view format, std::initializer_list<double> values);

    EntryItem promptedInput(std::optional<std::string_view> prompt, EntryOptions options,
                            ItemKind kind);
    std::string lineInput(std::optional<std::string_view> prompt = std::nullopt);
    bool keyWaiting();
    std::string readKey();
    void checkBreak();

    // "Error N at pgm-ctr: P" on the row below the cursor, then the end of the program.
    [[noreturn]] void reportFatalError(int error_number, int place);

  private:
    void take(const Terminal::Input& input);
    void actOnBreak();
    void breakCheckBeforeOutput();
    Key blockingKeyRead();
    std::string editLine();

    Terminal& terminal_;
    Screen screen_{};
    std::deque<Key> queue_;
    bool break_requested_ = false;
    bool input_ended_ = false;
};

// The positioned write of every screen: the cursor at the row and column, visible, shaped as scan
// lines 4 to 5.
void locateAt(TextConsole& console, int row, int column);
// locateAt, the text, end of line.
void writeLineAt(TextConsole& console, int row, int column, std::string_view text);

}  // namespace copyspeed
