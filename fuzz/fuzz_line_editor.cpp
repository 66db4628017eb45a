// Input: the row, the column and a byte whose low bit makes the cursor visible and whose other
// bits give the length of a prompt, the prompt, then the typed bytes. The bytes are decoded as one
// burst and handed over one key per wait, so that the screen is checked after every key.
//
// The model follows the entry in cells counted along the screen from row 1, column 1, with a
// pending scroll counted as the cell after row 24, column 80: the cursor stands at the entry's
// start plus the line's length, less 80 cells per scroll, and each character of the line that is
// still on the screen stands in its cell. A back-move at row 1, column 1 stays there, which moves
// the start on by one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend/key_decoder.hpp"
#include "console/key.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"
#include "console/text_console.hpp"
#include "fuzz/fuzz_check.hpp"
#include "numbers/entry_items.hpp"

namespace copyspeed::fuzz {
namespace {

constexpr int SCROLL_CELLS = SCROLL_ROWS * SCREEN_COLUMNS;
constexpr std::size_t PROMPT_LENGTH_MAX = 100;

int cursorCell(const Screen& screen) {
    return (screen.row - 1) * SCREEN_COLUMNS + (screen.column - 1) +
           (screen.scroll_pending ? SCREEN_COLUMNS : 0);
}

void checkCursor(const Screen& screen) {
    require(screen.row >= 1 && screen.row <= SCREEN_ROWS && screen.column >= 1 &&
                screen.column <= SCREEN_COLUMNS,
            "the cursor stays on the screen");
    require(!screen.scroll_pending || (screen.row == SCROLL_ROWS && screen.column == 1),
            "a pending scroll waits at row 24, column 1");
}

struct EntryModel {
    bool started = false;
    bool tracked = false;  // the entry began in the scroll region, where cells line up
    int start = 0;         // in cells, on the screen as it was when the entry began
    std::uint32_t scrolls_at_start = 0;
    std::string line;
};

class EditorTerminal final : public Terminal {
  public:
    explicit EditorTerminal(std::span<const std::uint8_t> typed) {
        KeyDecoder decoder;
        for (const std::uint8_t byte : typed) {
            decoder.feed(byte, 0, events_);
        }
        decoder.finish(events_);
    }

    // The next wait begins a new entry.
    void beginEntry() { model_ = EntryModel{}; }
    [[nodiscard]] const EntryModel& model() const { return model_; }
    [[nodiscard]] std::optional<InputEvent> lastDelivered() const { return last_; }

    Input waitForInput(const Screen& screen) override {
        checkCursor(screen);
        require(screen.cursor_visible, "the cursor shows during an entry");
        if (!model_.started) {
            model_.started = true;
            model_.tracked = screen.row <= SCROLL_ROWS;
            model_.start = cursorCell(screen);
            model_.scrolls_at_start = screen.scroll_count;
            scrolls_ = 0;
        } else if (last_ && last_->kind == InputEvent::Kind::key) {
            apply(last_->key);
            // The whole echo once the line is done (before Enter or the end), else the cell of
            // its last character: a run costs its keys, not its keys times the line.
            checkEcho(screen, lineEndsNext());
        }
        Input input;
        if (next_ == events_.size()) {
            input.ended = true;
            last_.reset();
            return input;
        }
        last_ = events_[next_++];
        input.events.push_back(*last_);
        return input;
    }
    Input pollInput(const Screen& /*screen*/) override { return {}; }
    int finish(const Screen& /*screen*/) override { return 0; }

  private:
    void backMove() {
        if (model_.line.empty()) {
            return;
        }
        model_.line.pop_back();
        if (expectedCursor(scrolls_) + 1 == 0) {
            ++model_.start;  // stopped at row 1, column 1
        }
    }

    void apply(Key key) {
        require(key.code != key_code::ENTER, "Enter ends the entry");
        if (key.code == key_code::BACKSPACE || (key.code == 0 && key.scan == scan_code::LEFT)) {
            backMove();
        } else if (key.code == key_code::ESC) {
            while (!model_.line.empty()) {
                backMove();
            }
        } else if (model_.line.size() < LINE_LIMIT) {
            model_.line.push_back(static_cast<char>(key.code));
        }
    }

    [[nodiscard]] int expectedCursor(std::uint32_t scrolls) const {
        return model_.start + static_cast<int>(model_.line.size()) -
               static_cast<int>(scrolls) * SCREEN_COLUMNS;
    }

    // No more editing key comes for this line: Enter, a break, or the end of the input.
    [[nodiscard]] bool lineEndsNext() const {
        return next_ == events_.size() || events_[next_].kind != InputEvent::Kind::key ||
               events_[next_].key.code == key_code::ENTER;
    }

    void checkEcho(const Screen& screen, bool whole_line) {
        const std::uint32_t scrolls = screen.scroll_count - model_.scrolls_at_start;
        scrolls_ = scrolls;
        if (!model_.tracked) {
            return;
        }
        require(cursorCell(screen) == expectedCursor(scrolls),
                "the cursor stands after the entry's echo");
        const int first = expectedCursor(scrolls) - static_cast<int>(model_.line.size());
        const std::size_t checked_from =
            whole_line || model_.line.empty() ? 0 : model_.line.size() - 1;
        for (std::size_t i = checked_from; i < model_.line.size(); ++i) {
            const int cell = first + static_cast<int>(i);
            if (cell >= 0 && cell < SCROLL_CELLS) {
                require(screen.cells[static_cast<std::size_t>(cell)].code ==
                            static_cast<std::uint8_t>(model_.line[i]),
                        "the echo holds the line's characters");
            }
        }
    }

    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    std::optional<InputEvent> last_;
    EntryModel model_;
    std::uint32_t scrolls_ = 0;  // since the entry began, as of the last key's echo
};

}  // namespace
}  // namespace copyspeed::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace copyspeed;
    using namespace copyspeed::fuzz;
    if (size < 3) {
        return 0;
    }
    const int row = 1 + data[0] % SCREEN_ROWS;
    const int column = 1 + data[1] % SCREEN_COLUMNS;
    const int visible = data[2] & 1;
    const std::size_t prompt_length =
        std::min<std::size_t>((data[2] >> 1) % PROMPT_LENGTH_MAX, size - 3);
    const std::string_view prompt(reinterpret_cast<const char*>(data + 3), prompt_length);
    EditorTerminal terminal(std::span(data + 3 + prompt_length, size - 3 - prompt_length));
    TextConsole console(terminal);
    console.locate(row, column, visible, 4, 5);
    try {
        for (;;) {
            terminal.beginEntry();
            const std::string text = console.promptedInput(prompt, ItemKind::text).text;
            const Screen& screen = console.screen();
            checkCursor(screen);
            const std::string& line = terminal.model().line;
            require(line.size() <= LINE_LIMIT && text.size() <= line.size(),
                    "at most 255 characters");
            const std::optional<InputEvent> last = terminal.lastDelivered();
            require(
                last && last->kind == InputEvent::Kind::key && last->key.code == key_code::ENTER,
                "only Enter ends an entry");
            require(text == parseTextItem(line),
                    "the entry is the text item of what was typed and not taken back");
            require(screen.column == 1, "the line ends at column 1 of a row");
            require(screen.cursor_visible == (visible != 0), "the cursor is shown as before");
        }
    } catch (const ProgramEnd&) {
        checkCursor(console.screen());
    }
    return 0;
}
