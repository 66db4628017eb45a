/*
 * Runs the program's dialogue between a screen model and a terminal. Output changes only screen_,
 * which is handed to the terminal whenever input is polled or awaited. Input passes through take,
 * which sorts a delivery into queued keys, the break flag and the end flag; a break then stays
 * pending until actOnBreak ends the program. The line editor draws its keys from blockingKeyRead
 * and echoes what is typed into the same screen. The end of the program is an exception, so these
 * calls can be left from any depth.
 */
#include "console/text_console.hpp"

#include <algorithm>
#include <string>

#include "numbers/entry_items.hpp"

namespace copyspeed {
namespace {

constexpr int CURSOR_VISIBLE = 1;
constexpr int CURSOR_FIRST_LINE = 4;
constexpr int CURSOR_LAST_LINE = 5;

}  // namespace

void endProgram() {
    throw ProgramEnd{};
}

void TextConsole::clearScreen() {
    copyspeed::clearScreen(screen_);
}

void TextConsole::endLine() {
    copyspeed::endLine(screen_);
}

void TextConsole::locate(int row, int column, int visible, int first_line, int last_line) {
    if (!copyspeed::locate(screen_, row, column, visible, first_line, last_line)) {
        reportFatalError(ERROR_ILLEGAL_FUNCTION_CALL, FatalPlace::console_locate);
    }
}

void TextConsole::setColours(std::optional<int> foreground, std::optional<int> background,
                             std::optional<int> border) {
    if (!copyspeed::setColours(screen_, foreground, background, border)) {
        reportFatalError(ERROR_ILLEGAL_FUNCTION_CALL, FatalPlace::console_set_colours);
    }
}

void TextConsole::printText(std::string_view text) {
    // Polling before each item lets a break stop a long output between two items, before the next
    // one is drawn.
    checkBreak();
    writeItem(screen_, text);
}

void TextConsole::printNumber(double value) {
    print(numberItem(value));
}

void TextConsole::printUsing(std::string_view format, std::initializer_list<double> values) {
    print(pictureItem(format, values));
}

void TextConsole::print(const PrintItem& item) {
    // The whole item is turned into text first, so a faulty one is reported before any of its
    // pieces is written. reportFatalError never returns, which is why the fault cases need no
    // break.
    const ItemTexts texts = itemTexts(item);
    switch (texts.fault) {
        case PrintFault::not_finite:
            reportFatalError(ERROR_OVERFLOW, FatalPlace::console_print_number);
        case PrintFault::no_field:
            reportFatalError(ERROR_ILLEGAL_FUNCTION_CALL, FatalPlace::console_print_using);
        case PrintFault::none:
            break;
    }
    for (const std::string& piece : texts.pieces) {
        printText(piece);
    }
}

void TextConsole::printLine(const PrintLine& line) {
    for (const PrintItem& item : line) {
        print(item);
    }
    endLine();
}

EntryItem TextConsole::promptedInput(std::string_view prompt, ItemKind kind) {
    // The prompt goes through the character writer: no fit test, no break check.
    writeCharacters(screen_, prompt);
    const std::string line = editLine();
    endLine();
    EntryItem item;
    if (kind == ItemKind::number) {
        item.number = parseNumberItem(line);
    } else {
        item.text = parseTextItem(line);
    }
    return item;
}

std::string TextConsole::lineInput() {
    std::string line = editLine();
    endLine();
    return line;
}

bool TextConsole::waitForKey() {
    // Sleeps only when there is nothing to act on yet; with a key queued, a break pending or the
    // input ended, a poll is enough and a wait could block for nothing.
    if (queue_.empty() && !break_requested_ && !input_ended_) {
        take(terminal_.waitForInput(screen_));
    } else {
        take(terminal_.pollInput(screen_));
    }
    // A pending break is left alone here. With no key queued the result is then false, and the
    // caller must call checkBreak to act on it, as waitForAnyKey does.
    if (queue_.empty() && input_ended_ && !break_requested_) {
        endProgram();
    }
    return !queue_.empty();
}

std::string TextConsole::readKey() {
    checkBreak();
    if (queue_.empty()) {
        return {};
    }
    const Key key = queue_.pop();
    // A key without a character reads as code 0 and its scan code.
    if (key.code == 0) {
        // Two characters, the first of them code 0, so the length tells such a key from an
        // ordinary one.
        return {'\0', static_cast<char>(key.scan)};
    }
    return {static_cast<char>(key.code)};
}

void TextConsole::checkBreak() {
    take(terminal_.pollInput(screen_));
    actOnBreak();
}

void TextConsole::reportFatalError(int error_number, FatalPlace place) {
    endLine();
    // The error line appears in the default colours, whatever the program had set.
    screen_.attribute = LIGHT_GREY_ON_BLACK;
    printText(fatalErrorLine(error_number, place));
    endProgram();
}

void TextConsole::take(Terminal::Input input) {
    const auto is_break = [](const InputEvent& event) {
        return event.kind == InputEvent::Kind::break_request;
    };
    std::vector<InputEvent>& events = input.events;
    // Break events must leave the delivery before it is queued, because the queue holds keys only
    // and its readers don't look at the kind.
    if (std::any_of(events.begin(), events.end(), is_break)) {
        break_requested_ = true;
        events.erase(std::remove_if(events.begin(), events.end(), is_break), events.end());
    }
    queue_.append(events);
    // Once set, the end stays set, even if a later delivery does not repeat it.
    input_ended_ = input_ended_ || input.ended;
    // Unlike a break, a request to terminate ends the program at once, without waiting for the
    // next break check.
    if (input.terminate) {
        endProgram();
    }
}

void TextConsole::actOnBreak() {
    if (break_requested_) {
        // Both are reset before endProgram throws; keys typed before or after the break are
        // dropped with it.
        break_requested_ = false;
        queue_.clear();
        endProgram();
    }
}

// Only the wait looks at the input: keys already taken are handled without a look at the
// terminal each, and the terminal reads on while it delivers them, so that a break typed behind
// them is seen when they run out, or before the next text item.
Key TextConsole::blockingKeyRead() {
    for (;;) {
        // The order matters: a break overtakes queued keys, and queued keys come before the end of
        // the input. A delivery of three keys that also reports the end still yields all three,
        // and the program ends on the fourth read.
        actOnBreak();
        if (!queue_.empty()) {
            return queue_.pop();
        }
        if (input_ended_) {
            endProgram();
        }
        take(terminal_.waitForInput(screen_));
    }
}

namespace {

// A key the line editor takes as a character of the line.
bool isLineCharacter(const Key& key) {
    // The left arrow has no code, so only its scan code shows it; it erases like Backspace. Other
    // keys with code 0 count as characters of the line.
    const bool left_arrow = key.code == 0 && key.scan == scan_code::LEFT;
    return key.code != key_code::ENTER && key.code != key_code::BACKSPACE &&
           key.code != key_code::ESC && !left_arrow;
}

}  // namespace

std::string TextConsole::editLine() {
    const bool was_visible = screen_.cursor_visible;
    screen_.cursor_visible = true;
    std::string line;
    for (;;) {
        const Key key = blockingKeyRead();
        if (key.code == key_code::ENTER) {
            break;
        }
        if (!isLineCharacter(key)) {
            // Esc takes the whole entry back, one character at a time.
            const std::size_t count = key.code == key_code::ESC ? line.size() : 1;
            for (std::size_t i = 0; i < count && !line.empty(); ++i) {
                line.pop_back();
                moveBack(screen_);
            }
            continue;
        }
        // A full line drops further characters, while Enter, Backspace, Esc and the left arrow
        // were handled above and still work.
        if (line.size() >= LINE_LIMIT) {
            continue;
        }
        // The characters queued behind this one join it, and the screen takes them as one run:
        // nothing can come between them, as only a wait looks at the input.
        const std::size_t start = line.size();
        // With "AB" in the line, C just read and D, E, Enter queued, start is 2 and C goes to
        // index 2. The run found is D and E, the line grows to 5, they fill indexes 3 and 4, the
        // queue moves on by 2 to Enter, and "CDE" is written.
        line.push_back(static_cast<char>(key.code));
        const std::vector<InputEvent>& waiting = queue_.events;
        const auto first = waiting.begin() + static_cast<std::ptrdiff_t>(queue_.next);
        const auto stop = first + static_cast<std::ptrdiff_t>(std::min(waiting.size() - queue_.next,
                                                                       LINE_LIMIT - line.size()));
        const auto last = std::find_if_not(
            first, stop, [](const InputEvent& event) { return isLineCharacter(event.key); });
        line.resize(line.size() + static_cast<std::size_t>(last - first));
        std::transform(first, last, line.begin() + static_cast<std::ptrdiff_t>(start + 1),
                       [](const InputEvent& event) { return static_cast<char>(event.key.code); });
        queue_.next += static_cast<std::size_t>(last - first);
        writeCharacters(screen_, std::string_view(line).substr(start));
    }
    screen_.cursor_visible = was_visible;
    return line;
}

void locateAt(TextConsole& console, int row, int column) {
    console.locate(row, column, CURSOR_VISIBLE, CURSOR_FIRST_LINE, CURSOR_LAST_LINE);
}

void writeLineAt(TextConsole& console, int row, int column, std::string_view text) {
    locateAt(console, row, column);
    console.printText(text);
    console.endLine();
}

void waitForAnyKey(TextConsole& console) {
    // The check comes first so that a break noted during the previous wait ends the program
    // instead of causing another pass.
    do {
        console.checkBreak();
    } while (!console.waitForKey());
    console.readKey();
}

}  // namespace copyspeed
