// Input: a copyspeed-score command line (arguments drawn from the option names and from the
// input's bytes), then copy files and the pieces each is fed in.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/copy_file.hpp"
#include "fuzz/fuzz_check.hpp"
#include "numbers/extended.hpp"
#include "score/options.hpp"
#include "score/score_pile.hpp"
#include "speed/measurement_settings.hpp"
#include "tests/support/utf8.hpp"

namespace copyspeed::fuzz {
namespace {

// More arguments than this are never drawn, though those drawn can still name more files than
// MAX_FILES, which is why fuzzOne cuts the list.
constexpr std::size_t MAX_ARGUMENTS = 12;
constexpr std::size_t MAX_FILES = 4;
// Without a sent file a row has these ten columns, even when details are asked for; with one it
// has fourteen, or seventeen with details.
constexpr std::size_t CSV_COLUMNS = 10;
constexpr std::size_t GRADED_CSV_COLUMNS = 14;
constexpr std::size_t DETAILED_CSV_COLUMNS = 17;

// An argument of the command line: an option's name, perhaps with "=" and a value, a short
// form, or bytes of the input (an argument holds no NUL).
std::string argument(FuzzedDataProvider& input) {
    std::string text;
    // Both ends of the range can be drawn, so 2 and 3 both reach the default case and raw bytes
    // come up for two of the four values.
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const CommandOption& option =
                OPTIONS.at(input.ConsumeIntegralInRange<std::size_t>(0, OPTIONS.size() - 1));
            // Cutting the name short tries abbreviations as well as full names: a seven-character
            // name gives prefixes of two to seven characters. Each option name must have at least
            // two characters, or the range would be upside down.
            const auto length = input.ConsumeIntegralInRange<std::size_t>(2, option.name.size());
            text = option.name.substr(0, length);
            if (input.ConsumeBool()) {
                text += '=';
                text += input.ConsumeRandomLengthString(16);
            }
            break;
        }
        case 1:
            text = input.PickValueInArray<std::string_view>({"-", "--", "-h", "-x"});
            break;
        default:
            text = input.ConsumeRandomLengthString(24);
            break;
    }
    // Without a NUL, find gives npos, the largest size, and the text keeps its length. With four
    // bytes "ab", NUL, "c", it is cut to "ab".
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

// A parse that succeeds holds values the screens accept, as the screens store them.
void checkParsed(const ScoreOptions& options) {
    const MeasurementSettings& settings = options.settings;
    // Each stored setting goes back through the reader that judges an entry, and must come out
    // accepted and unchanged. A value that the reader would round or clamp fails here even if it
    // is close.
    const SettingEntry<std::int16_t> bits =
        readBitsPerWord(extendedFromInt(settings.bits_per_word));
    require(bits.verdict == EntryVerdict::accepted && bits.value == settings.bits_per_word,
            "the bits per word are a value the screen accepts and keeps");
    const SettingEntry<std::int16_t> speed = readKeyerSpeed(extendedFromInt(settings.keyer_speed));
    require(speed.verdict == EntryVerdict::accepted && speed.value == settings.keyer_speed,
            "the keyer speed is a value the screen accepts and keeps");
    // Widening a float to double is exact, so this cast cannot cause a mismatch in the comparison
    // below. A NaN ratio would fail that comparison, since it equals nothing.
    const SettingEntry<float> ratio =
        readSpeedRatio(extendedFromDouble(static_cast<double>(settings.speed_ratio)));
    require(ratio.verdict == EntryVerdict::accepted && ratio.value == settings.speed_ratio,
            "the ratio is a value the screen accepts and keeps");
    // The product is worked out again from the two stored factors and compared exactly, so
    // changing either factor without refreshing the product fails.
    require(settings.effective_speed == effectiveSpeed(settings.keyer_speed, settings.speed_ratio),
            "the effective speed is the screens' product");
    // Lists alone are enough, so options.files may be empty after a good parse; the later checks
    // on output must then hold for zero files.
    require(!options.files.empty() || !options.name_lists.empty(),
            "a run has a file, or a list of them");
    require(options.solid_minutes >= 0 && options.solid_minutes <= 60,
            "the solid minutes are 0 to 60");
    require(!options.max_errors || (*options.max_errors >= 0 && *options.max_errors <= 2000),
            "the error limit is 0 to 2000");
}

// A usage error is one line that a terminal shows as it is: valid UTF-8 without control bytes.
void checkUsageError(const std::string& error) {
    require(!error.empty(), "a usage error says what is wrong");
    require(test_support::decodeUtf8(error).has_value(), "a usage error is valid UTF-8");
    // A line feed is below 0x20, so this also keeps the error to one line, with no line end of its
    // own.
    require(std::none_of(error.begin(), error.end(),
                         [](char c) {
                             // Where char is signed, the bytes of a multi-byte character are
                             // negative and would pass for control bytes without this cast.
                             const auto byte = static_cast<std::uint8_t>(c);
                             return byte < 0x20 || byte == 0x7F;
                         }),
            "a usage error holds no control byte");
}

// The file read whole and fed in pieces gives the same copy.
void checkPieces(const std::string& bytes, const std::vector<std::size_t>& cuts) {
    // The copy read in one go is the reference for the one built up by the reader below.
    const CopyFile whole = readCopyFile(bytes);
    CopyFileReader reader;
    std::string_view rest = bytes;
    for (const std::size_t cut : cuts) {
        // A cut is a piece's length, not a position, and may be zero or run past the end. Ten
        // bytes with cuts 4, 0 and 64 are fed as pieces of 4, 0 and 6.
        const std::string_view piece = rest.substr(0, std::min(cut, rest.size()));
        const std::size_t taken = reader.feed(piece);
        require(taken <= piece.size(), "a reader takes no more than it is given");
        require(taken == piece.size() || reader.settled(),
                "a reader takes all it is given until the copy is settled");
        // The whole piece is dropped, not just what was taken. The two differ only when the reader
        // has settled, and then the loop ends and the rest is not used.
        rest.remove_prefix(piece.size());
        if (reader.settled()) {
            break;
        }
    }
    // What the cuts left over goes in as one last piece, which is the whole file when there were
    // no cuts.
    if (!reader.settled()) {
        reader.feed(rest);
    }
    const CopyFile pieces = reader.finish();
    require(pieces.copy == whole.copy && pieces.too_long == whole.too_long,
            "a file fed in pieces gives the copy of the whole file");
}

// The records of a CSV text as RFC 4180 reads them, each with its field count, every record ended
// by LF; none when the text is malformed.
std::optional<std::vector<std::size_t>> csvRecords(std::string_view text) {
    // Empty text gives an empty list, not a failure, so the caller's count of records has to catch
    // a missing header. The line a,"b,c" gives one record of two fields.
    std::vector<std::size_t> records;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t fields = 0;
        while (true) {
            // A field is counted before it is read, so empty ones count too: "a," is two fields
            // and a bare line feed is a record of one.
            ++fields;
            if (at < text.size() && text[at] == '"') {
                // Quoted: anything up to the lone quote that closes it, "" for a quote.
                for (++at;; ++at) {
                    // The text ran out inside the quotes, so the field was never closed.
                    if (at >= text.size()) {
                        return std::nullopt;
                    }
                    if (text[at] == '"') {
                        if (at + 1 < text.size() && text[at + 1] == '"') {
                            // This steps onto the second quote of the pair, and the loop's own
                            // step then passes it.
                            ++at;
                            continue;
                        }
                        ++at;
                        break;
                    }
                }
            } else {
                for (; at < text.size() && text[at] != ',' && text[at] != '\n'; ++at) {
                    // An unquoted field may hold neither a quote nor a carriage return, so a
                    // record ended by CR LF is malformed here.
                    if (text[at] == '"' || text[at] == '\r') {
                        return std::nullopt;
                    }
                }
            }
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            break;
        }
        // This also catches stray text after a closing quote, as in "a"b, and a last record
        // without its line feed.
        if (at >= text.size() || text[at] != '\n') {
            return std::nullopt;
        }
        ++at;
        records.push_back(fields);
    }
    return records;
}

// A strict JSON value (RFC 8259) from `at`, with blanks around it; false when it is malformed.
class JsonReader {
  public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    bool wholeObject() {
        skipBlanks();
        // value must run first: it sets start_, and on empty text it fails before text_[start_] is
        // read. It accepts a value of any kind, so the first character is what tells an object
        // from the rest.
        if (!value(0) || text_[start_] != '{') {
            return false;
        }
        skipBlanks();
        return at_ == text_.size();
    }

  private:
    // The outermost value is at depth 0, so nine levels are read and a tenth is refused. This
    // bounds the recursion between value and sequence.
    static constexpr int MAX_DEPTH = 8;

    void skipBlanks() {
        while (at_ < text_.size() &&
               std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) {
            ++at_;
        }
    }

    // The position moves only on a match, so callers can try one word after another from the same
    // place. At the end of the text substr gives an empty view, and the match fails.
    bool literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    bool digits() {
        const std::size_t first = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            ++at_;
        }
        return at_ > first;
    }

    bool number() {
        // The minus sign is optional, so the result is ignored.
        literal("-");
        // After a zero no more digits are read. "01" therefore succeeds with the position on the
        // 1, and the caller fails when it finds neither a comma nor a closing bracket there.
        if (literal("0")) {
            // No leading zeros.
        } else if (!digits()) {
            return false;
        }
        if (literal(".") && !digits()) {
            return false;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            ++at_;
            // At most one sign is taken, so "1e+-5" fails for want of digits after the plus.
            if (!literal("+")) {
                literal("-");
            }
            return digits();
        }
        return true;
    }

    bool string() {
        if (!literal("\"")) {
            return false;
        }
        while (at_ < text_.size()) {
            // Bytes from 0x80 up pass unexamined here, because checkOutput has already required
            // the whole output to be valid UTF-8.
            const auto byte = static_cast<std::uint8_t>(text_[at_]);
            if (byte == '"') {
                ++at_;
                return true;
            }
            if (byte < 0x20) {
                return false;
            }
            if (byte == '\\') {
                ++at_;
                if (at_ >= text_.size()) {
                    return false;
                }
                // The position is now past the escape letter, so for "u" the loop below starts on
                // the first of the four hex digits.
                const char escape = text_[at_++];
                if (escape == 'u') {
                    for (int i = 0; i < 4; ++i, ++at_) {
                        if (at_ >= text_.size() ||
                            std::string_view("0123456789abcdefABCDEF").find(text_[at_]) ==
                                std::string_view::npos) {
                            return false;
                        }
                    }
                } else if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos) {
                    return false;
                }
                continue;
            }
            ++at_;
        }
        return false;
    }

    // Members or elements up to `close`, each read by `item`.
    template <typename Item>
    bool sequence(char close, Item item) {
        // The caller has already passed the opening bracket. An empty sequence is accepted only
        // here: after a comma an item must follow, so "[1,]" fails.
        skipBlanks();
        if (literal(std::string_view(&close, 1))) {
            return true;
        }
        while (true) {
            skipBlanks();
            if (!item()) {
                return false;
            }
            skipBlanks();
            if (literal(std::string_view(&close, 1))) {
                return true;
            }
            if (!literal(",")) {
                return false;
            }
        }
    }

    bool value(int depth) {
        // Callers skip blanks first, so the position is on the value's first character, or at the
        // end, which is refused.
        if (depth > MAX_DEPTH || at_ >= text_.size()) {
            return false;
        }
        if (depth == 0) {
            start_ = at_;
        }
        switch (text_[at_]) {
            case '{':
                ++at_;
                return sequence('}', [&] {
                    if (!string()) {
                        return false;
                    }
                    skipBlanks();
                    if (!literal(":")) {
                        return false;
                    }
                    skipBlanks();
                    return value(depth + 1);
                });
            case '[':
                ++at_;
                return sequence(']', [&] { return value(depth + 1); });
            case '"':
                return string();
            case 't':
                return literal("true");
            case 'f':
                return literal("false");
            case 'n':
                return literal("null");
            default:
                // Any other first character must begin a number; a stray letter fails in digits.
                return number();
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t start_ = 0;
};

// Every CSV row has the header's columns; every JSON line is one valid object; both are UTF-8
// whatever the file names hold.
void checkOutput(const ScoreOptions& options, const std::string& output) {
    if (options.format != OutputFormat::text) {
        require(test_support::decodeUtf8(output).has_value(),
                "the CSV and the JSON are valid UTF-8");
    }
    // Only a sent file makes the output graded; the details option alone does not widen the rows.
    const bool graded = options.sent_file.has_value();
    switch (options.format) {
        case OutputFormat::csv: {
            const std::optional<std::vector<std::size_t>> records = csvRecords(output);
            require(records.has_value(), "the CSV is well formed, every record ended by LF");
            // Three files need four records. The header is among the records, so its own width is
            // checked in the loop below too.
            require(records->size() == options.files.size() + 1, "a header and a row per file");
            for (const std::size_t fields : *records) {
                const std::size_t graded_columns =
                    options.details ? DETAILED_CSV_COLUMNS : GRADED_CSV_COLUMNS;
                require(fields == (graded ? graded_columns : CSV_COLUMNS),
                        "every CSV row has the header's columns");
            }
            break;
        }
        case OutputFormat::json: {
            std::size_t lines = 0;
            std::size_t start = 0;
            while (start < output.size()) {
                // A raw line feed inside a JSON string would split the object in two, and the
                // first part would fail as unfinished.
                const std::size_t end = output.find('\n', start);
                require(end != std::string::npos, "every JSON line ends with LF");
                JsonReader reader(std::string_view(output).substr(start, end - start));
                require(reader.wholeObject(), "every JSON line is one JSON object");
                ++lines;
                start = end + 1;
            }
            require(lines == options.files.size(), "a JSON line per file");
            break;
        }
        case OutputFormat::html: {
            // One document, a section per file, and nothing a name holds turned into markup.
            require(output.starts_with("<!DOCTYPE html>\n") && output.ends_with("</html>\n"),
                    "the report is one whole document");
            std::size_t sections = 0;
            // A file name written out unescaped could add a section tag of its own and upset this
            // count, just as it could bring in the script tag looked for below.
            for (std::size_t at = output.find("<section class=\"file\""); at != std::string::npos;
                 at = output.find("<section class=\"file\"", at + 1)) {
                ++sections;
            }
            require(sections == options.files.size(), "a section per file");
            require(output.find("<script") == std::string::npos, "no script");
            break;
        }
        case OutputFormat::text:
            break;
    }
}

void fuzzOne(FuzzedDataProvider& input) {
    std::vector<std::string> arguments;
    const auto count = input.ConsumeIntegralInRange<std::size_t>(0, MAX_ARGUMENTS);
    for (std::size_t i = 0; i < count; ++i) {
        arguments.push_back(argument(input));
    }
    // The views point into the strings of arguments, so they are made only once the list is
    // complete: growing it could move the strings. It must stay unchanged while the views are in
    // use.
    const std::vector<std::string_view> views(arguments.begin(), arguments.end());
    CommandLine command = parseCommandLine(views);
    if (command.action == CommandLine::Action::score) {
        checkParsed(command.options);
    } else if (command.action == CommandLine::Action::usage_error) {
        checkUsageError(command.error);
    }
    // The files are scored under the parsed options, or plain ones when the parse gave none.
    static const ScoreOptions PLAIN = parseCommandLine({"--speed", "20", "-"}).options;
    ScoreOptions options = command.action == CommandLine::Action::score ? command.options : PLAIN;
    // The drawn format replaces the parsed one, so all four are reached whatever the command line
    // says.
    options.format = input.PickValueInArray(
        {OutputFormat::text, OutputFormat::csv, OutputFormat::json, OutputFormat::html});
    if (options.files.size() > MAX_FILES) {
        options.files.resize(MAX_FILES);
    }
    // Every pass of the loop adds exactly one entry, so contents matches options.files in length
    // and order.
    std::vector<std::optional<std::string>> contents;
    for (std::string& name : options.files) {
        if (input.ConsumeBool()) {
            // Unlike an argument, a name drawn here may hold a NUL, so the output checks meet
            // names that no command line could give.
            name = input.ConsumeRandomLengthString(12);
        }
        // One of eight values marks the file unreadable. The provider gives the lower bound once
        // the input is used up, so files drawn after that are unreadable too.
        if (input.ConsumeIntegralInRange(0, 7) == 0) {
            contents.emplace_back(std::nullopt);  // a file that cannot be read
            continue;
        }
        std::vector<std::size_t> cuts(input.ConsumeIntegralInRange<std::size_t>(0, 4));
        for (std::size_t& cut : cuts) {
            cut = input.ConsumeIntegralInRange<std::size_t>(0, 64);
        }
        std::string bytes = input.ConsumeRandomLengthString(4096);
        // This has to come before the move below, which leaves bytes with unspecified contents.
        checkPieces(bytes, cuts);
        contents.emplace_back(std::move(bytes));
    }
    // It stays empty unless the options name a sent file, and then no input is spent on it.
    std::optional<std::string> sent;
    if (options.sent_file) {
        sent = input.ConsumeRandomLengthString(512);
    }
    const PileOutput pile = scoreInMemory(options, contents, sent);
    // When the run reports an error its output is not checked, since the counts of rows and
    // sections hold only for a complete run.
    if (pile.error.empty()) {
        checkOutput(options, pile.output);
    }
}

}  // namespace
}  // namespace copyspeed::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    copyspeed::fuzz::fuzzOne(input);
    return 0;
}
