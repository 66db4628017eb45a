/*
 * Turns the command line into a CommandLine and writes the help, both from the OPTIONS table.
 * parseCommandLine takes the arguments one at a time and hands each option's value to takeValue;
 * what depends on several options is checked after the last argument, so --details may stand
 * before --sent. The numeric settings wait in SettingValues until measurementSettings can combine
 * them. addListedFiles is a later step on the parsed options: it reads the name lists and asks
 * again whether there is a file at all. gradingRules likewise needs the settings that a successful
 * parse has filled in.
 */
#include "score/options.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>

#include "command/arguments.hpp"
#include "command/option_values.hpp"
#include "command/quoting.hpp"
#include "numbers/entry_items.hpp"
#include "score/version.hpp"

namespace copyspeed {
namespace {

constexpr std::string_view PROGRAM = "copyspeed-score";

// The names must be matched exactly, capitals included. The --format row of OPTIONS spells out the
// same four names for the help and the refusal, so a new format has to be added in both places.
constexpr std::array<std::pair<std::string_view, OutputFormat>, 4> FORMATS = {{
    {"text", OutputFormat::text},
    {"csv", OutputFormat::csv},
    {"json", OutputFormat::json},
    {"html", OutputFormat::html},
}};

// The search result is used without a test for the end, so each OptionId must have a row in
// OPTIONS, as all twelve have now. The reference points into the constant table and stays valid
// for the whole run.
const CommandOption& optionFor(OptionId id) {
    return *std::find_if(OPTIONS.begin(), OPTIONS.end(),
                         [id](const CommandOption& option) { return option.id == id; });
}

// The settings' values as the options give them, before the settings are made of them.
struct SettingValues {
    std::int16_t bits_per_word = DEFAULT_BITS_PER_WORD;
    // Has no default, so that parseCommandLine can tell a missing --speed from a given one.
    std::optional<std::int16_t> keyer_speed;  // required
    float speed_ratio = 1.0F;
};

// The options that only a grading against the sent text has a use for.
bool needsSent(OptionId id) {
    // Used twice: parseCommandLine refuses these options without --sent, and helpText prints them
    // inside --sent's brackets. An option added here gets both.
    return id == OptionId::solid_minutes || id == OptionId::max_errors || id == OptionId::details;
}

std::string refusal(const CommandOption& option, std::string_view value) {
    return refusedValue(option.name, value, option.accepts);
}

// The options as the reading of the arguments sees them, in the order of OPTIONS.
constexpr std::array<OptionShape, OPTIONS.size()> SHAPES = [] {
    // The position in the table is the link between the two arrays: the reader reports an option
    // by its index, and parseCommandLine looks that index up in OPTIONS. Filling both in one order
    // keeps them in step.
    std::array<OptionShape, OPTIONS.size()> shapes{};
    for (std::size_t i = 0; i < OPTIONS.size(); ++i) {
        // An empty value_name, as --details has, marks an option that takes no value.
        shapes[i] = {OPTIONS[i].name, !OPTIONS[i].value_name.empty(), OPTIONS[i].accepts};
    }
    return shapes;
}();

// Stores the option's value; the refusal when there is one.
std::optional<std::string> takeValue(const CommandOption& option, std::string_view value,
                                     SettingValues& settings, ScoreOptions& options) {
    const auto accepted = [](EntryVerdict verdict) { return verdict == EntryVerdict::accepted; };
    switch (option.id) {
        case OptionId::bits_per_word: {
            // The text is first read as a number, then judged as a setting. When it is no number,
            // value_or puts a default Extended in its place just so that the second step can run;
            // the test of `number` below then refuses the value whatever the verdict was. The
            // other two numeric settings work the same way.
            const std::optional<Extended> number = numberValue(value);
            const SettingEntry<std::int16_t> entry = readBitsPerWord(number.value_or(Extended{}));
            if (!number || !accepted(entry.verdict)) {
                return refusal(option, value);
            }
            // Stored after the check, so a refused value leaves the settings as they were.
            settings.bits_per_word = entry.value;
            return std::nullopt;
        }
        case OptionId::speed: {
            const std::optional<Extended> number = numberValue(value);
            const SettingEntry<std::int16_t> entry = readKeyerSpeed(number.value_or(Extended{}));
            if (!number || !accepted(entry.verdict)) {
                return refusal(option, value);
            }
            settings.keyer_speed = entry.value;
            return std::nullopt;
        }
        case OptionId::ratio: {
            const std::optional<Extended> number = numberValue(value);
            const SettingEntry<float> entry = readSpeedRatio(number.value_or(Extended{}));
            if (!number || !accepted(entry.verdict)) {
                return refusal(option, value);
            }
            settings.speed_ratio = entry.value;
            return std::nullopt;
        }
        case OptionId::format: {
            const auto* found =
                std::find_if(FORMATS.begin(), FORMATS.end(),
                             [value](const auto& format) { return format.first == value; });
            if (found == FORMATS.end()) {
                return refusal(option, value);
            }
            options.format = found->second;
            return std::nullopt;
        }
        case OptionId::sent:
            // Assigned, so a further value would replace this one, while --files-from adds each
            // list to those before it.
            options.sent_file = std::string(value);
            return std::nullopt;
        case OptionId::files_from:
            options.name_lists.emplace_back(value);
            return std::nullopt;
        case OptionId::solid_minutes: {
            // The test below asks whether there is a number, not whether it is nonzero: 0 is a
            // valid setting here and for --max-errors.
            const std::optional<std::int32_t> minutes = wholeNumber(value, SOLID_MINUTES_MAX);
            if (!minutes) {
                return refusal(option, value);
            }
            options.solid_minutes = *minutes;
            return std::nullopt;
        }
        case OptionId::max_errors: {
            const std::optional<std::int32_t> errors = wholeNumber(value, MAX_ERRORS_MAX);
            if (!errors) {
                return refusal(option, value);
            }
            options.max_errors = *errors;
            return std::nullopt;
        }
        case OptionId::details:
            options.details = true;
            return std::nullopt;
        case OptionId::title:
            options.title = std::string(value);
            return std::nullopt;
        // parseCommandLine returns on these two before it calls takeValue. They are listed, with
        // no default case, so that a compiler can warn when a new OptionId is not handled here.
        case OptionId::help:
        case OptionId::version:
            break;
    }
    return std::nullopt;
}

// Starts from a fresh CommandLine, so the options read up to the error are not passed on with it.
CommandLine usageError(std::string error, std::optional<OptionId> refused = std::nullopt) {
    CommandLine command;
    command.action = CommandLine::Action::usage_error;
    command.error = std::move(error);
    command.refused = refused;
    return command;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
    CommandLine command;
    ScoreOptions& options = command.options;
    SettingValues settings;
    std::optional<OptionId> needing_sent;  // the first option given that needs --sent
    ArgumentReader reader(arguments, SHAPES);
    while (std::optional<Argument> argument = reader.next()) {
        if (argument->kind == Argument::Kind::operand) {
            options.files.emplace_back(argument->value);
            continue;
        }
        if (argument->kind == Argument::Kind::refused) {
            // An index into OPTIONS when the reader can tell which option the refusal is about,
            // otherwise empty.
            const std::optional<std::size_t> about = argument->about;
            return usageError(std::move(argument->error),
                              about ? std::optional(OPTIONS.at(*about).id) : std::nullopt);
        }
        const CommandOption& option = OPTIONS.at(argument->option);
        // Returns at once, ahead of the checks below, so --help works without --speed or a FILE.
        // An error in an earlier argument has already ended the reading by then.
        if (option.id == OptionId::help || option.id == OptionId::version) {
            command.action = option.id == OptionId::help ? CommandLine::Action::help
                                                         : CommandLine::Action::version;
            return command;
        }
        if (std::optional<std::string> refused =
                takeValue(option, argument->value, settings, options)) {
            return usageError(std::move(*refused), option.id);
        }
        // Keeps the first such option for the message: "--details --max-errors 5" without --sent
        // is refused in the name of --details.
        if (needsSent(option.id) && !needing_sent) {
            needing_sent = option.id;
        }
    }
    // From here on the whole line is known. The checks run in a fixed order and the first that
    // fails is reported, so a line with neither --speed nor a FILE is told about --speed.
    if (!settings.keyer_speed) {
        const CommandOption& speed = optionFor(OptionId::speed);
        return usageError(std::string(speed.name) + ": required, " + std::string(speed.accepts),
                          speed.id);
    }
    if (needing_sent && !options.sent_file) {
        return usageError(std::string(optionFor(*needing_sent).name) + ": only with " +
                              std::string(optionFor(OptionId::sent).name),
                          needing_sent);
    }
    if (options.title && options.format != OutputFormat::html) {
        return usageError(std::string(optionFor(OptionId::title).name) + ": only with " +
                              std::string(optionFor(OptionId::format).name) + " html",
                          OptionId::title);
    }
    // A list is enough at this point, even if it turns out to hold no names; addListedFiles finds
    // that out once it has been read.
    if (options.files.empty() && options.name_lists.empty()) {
        return usageError(std::string(NO_FILE));
    }
    // The report always shows where the errors are.
    options.details =
        options.details || (options.format == OutputFormat::html && options.sent_file);
    // Made last because it needs all three values; keyer_speed has one here, since the check above
    // returned without it.
    options.settings =
        measurementSettings(settings.bits_per_word, *settings.keyer_speed, settings.speed_ratio);
    return command;
}

// Appends to options.files list by list, after the FILEs of the command line. When a list cannot
// be read, the names of the lists before it have already been added, so the caller should take the
// returned error as the end of the run.
std::optional<std::string> addListedFiles(
    ScoreOptions& options,
    const std::function<
        std::variant<std::vector<std::string>, std::error_code>(const std::string&)>& read) {
    const std::string option(optionFor(OptionId::files_from).name);
    for (const std::string& list : options.name_lists) {
        auto names = read(list);
        if (const auto* error = std::get_if<std::error_code>(&names)) {
            return option + ": " + quotedName(list) + ": " + error->message();
        }
        auto& listed = std::get<std::vector<std::string>>(names);
        options.files.insert(options.files.end(), std::make_move_iterator(listed.begin()),
                             std::make_move_iterator(listed.end()));
    }
    // A list read from standard input takes all of it: no copy can be read there after it.
    const auto standard_input = [](const std::string& name) { return name == "-"; };
    // Checked after the lists have been read, so a "-" that stands inside a list is found as well
    // as one on the command line. Without --sent, sent_file is empty and compares unequal to "-".
    if (std::any_of(options.name_lists.begin(), options.name_lists.end(), standard_input) &&
        (std::any_of(options.files.begin(), options.files.end(), standard_input) ||
         options.sent_file == "-")) {
        return option +
               ": -: standard input holds the names, so no copy or sent text can be "
               "read there";
    }
    if (options.files.empty()) {
        return std::string(NO_FILE);
    }
    return std::nullopt;
}

// Turns the minutes of solid copy into a number of characters at the effective speed. An empty
// max_errors is passed on as it is and stands for no limit.
GradingRules gradingRules(const ScoreOptions& options) {
    return {neededCharacters(options.settings.effective_speed, options.solid_minutes),
            options.max_errors};
}

std::string helpText() {
    // The synopsis from the options with a value, wrapped under the program's name.
    constexpr std::size_t WIDTH = 80;
    constexpr std::string_view USAGE = "Usage:";
    std::string text = std::string(USAGE) + " " + std::string(PROGRAM);
    std::size_t line_start = 0;
    const auto add = [&](const std::string& piece) {
        // Counts the line so far, one blank and the piece. With 70 characters on the line a piece
        // of 9 still fits (70 + 1 + 9 = 80), while one of 10 starts a new line.
        if (text.size() - line_start + 1 + piece.size() > WIDTH) {
            text += '\n';
            line_start = text.size();
            // Six blanks for "Usage:" and the one added below put the piece right under the
            // program's name.
            text.append(USAGE.size(), ' ');
        }
        text += ' ';
        text += piece;
    };
    // Brackets mark what may be left out: "--speed N" stands bare, "[--ratio R]" and "[--details]"
    // do not.
    const auto synopsis = [](const CommandOption& option) {
        std::string piece(option.name);
        if (!option.value_name.empty()) {
            piece += ' ';
            piece += option.value_name;
        }
        return option.required ? piece : "[" + piece + "]";
    };
    for (const CommandOption& option : OPTIONS) {
        if (option.id == OptionId::help || option.id == OptionId::version || needsSent(option.id)) {
            continue;
        }
        if (option.id != OptionId::sent) {
            add(synopsis(option));
            continue;
        }
        // The options of the grading go inside --sent's brackets.
        std::string piece = "[";
        piece += option.name;
        piece += ' ';
        piece += option.value_name;
        for (const CommandOption& graded : OPTIONS) {
            if (needsSent(graded.id)) {
                piece += ' ';
                piece += synopsis(graded);
            }
        }
        piece += ']';
        // Handed over as one piece, 62 characters with the current table, so the wrapping cannot
        // break it in the middle.
        add(piece);
    }
    add("FILE...");
    text += '\n';
    text +=
        "Scores each FILE, one Morse code copy, as copyspeed measures the same copy typed\n"
        "in at the same settings. FILE '-' is standard input.\n\n";
    text += "Options:\n";
    for (const CommandOption& option : OPTIONS) {
        // --help alone has a short form, -h; the other options pass '\0' in its place.
        text += optionHelp(option.id == OptionId::help ? 'h' : '\0', option.name, option.value_name,
                           option.help);
    }
    text +=
        "\nExit status: 0 if every copy is legal (and, with --sent, passes); 1 if a copy is\n"
        "illegal, too long, overflows or does not pass; 2 on a usage error or a file that\n"
        "cannot be read.\n";
    return text;
}

std::string versionText() {
    // Calls the overload that takes a program name, not itself.
    return versionText(PROGRAM);
}

}  // namespace copyspeed
