#include "score/options.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <variant>

#include "encoding/utf8_decoder.hpp"
#include "numbers/entry_items.hpp"
#include "score/quoting.hpp"
#include "score/version.hpp"

namespace copyspeed {
namespace {

constexpr std::string_view PROGRAM = "copyspeed-score";

constexpr std::array<std::pair<std::string_view, OutputFormat>, 3> FORMATS = {{
    {"text", OutputFormat::text},
    {"csv", OutputFormat::csv},
    {"json", OutputFormat::json},
}};

const CommandOption& optionFor(OptionId id) {
    return *std::find_if(OPTIONS.begin(), OPTIONS.end(),
                         [id](const CommandOption& option) { return option.id == id; });
}

// The value as a number entry: the codes the line editor would hold, typed key by key, read as
// one number and nothing else. None when it is no number, holds anything after the number, or
// is longer than the line editor takes, so that no value is silently read shorter.
std::optional<Extended> numberValue(std::string_view value) {
    const std::string codes = typedCodes(value);
    if (codes.size() > LINE_LIMIT) {
        return std::nullopt;
    }
    return parseWholeNumber(codes);
}

// The settings' values as the options give them, before the settings are made of them.
struct SettingValues {
    std::int16_t bits_per_word = DEFAULT_BITS_PER_WORD;
    std::optional<std::int16_t> keyer_speed;  // required
    float speed_ratio = 1.0F;
};

// A whole number from 0 to `largest` in decimal digits, blanks around it allowed; none for
// anything else.
std::optional<std::int32_t> wholeNumber(std::string_view value, std::int32_t largest) {
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    value.remove_prefix(first);
    value.remove_suffix(value.size() - (value.find_last_not_of(' ') + 1));
    std::int32_t number = 0;
    for (const char digit : value) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        number = (number * 10) + (digit - '0');
        if (number > largest) {
            return std::nullopt;
        }
    }
    return number;
}

// The options that only a grading against the sent text has a use for.
bool needsSent(OptionId id) {
    return id == OptionId::solid_minutes || id == OptionId::max_errors;
}

std::string refusal(const CommandOption& option, std::string_view value) {
    std::string error(option.name);
    error += ": ";
    error += quotedValue(value);
    error += " is not ";
    error += option.accepts;
    return error;
}

// The option that `name` (with its dashes) names: its whole name, a unique prefix of one, or -h.
// The refusal when it names none, or more than one.
std::variant<const CommandOption*, std::string> findOption(std::string_view name) {
    if (name == "-h") {
        return &optionFor(OptionId::help);
    }
    const std::string unknown = quotedName(name) + ": unknown option";
    if (!name.starts_with("--")) {
        return unknown;
    }
    std::vector<const CommandOption*> candidates;
    for (const CommandOption& option : OPTIONS) {
        if (option.name == name) {
            return &option;
        }
        if (option.name.starts_with(name)) {
            candidates.push_back(&option);
        }
    }
    if (candidates.empty()) {
        return unknown;
    }
    if (candidates.size() > 1) {
        std::string error = quotedName(name) + ": ambiguous option, could be";
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            error += i == 0 ? " " : i + 1 == candidates.size() ? " or " : ", ";
            error += candidates[i]->name;
        }
        return error;
    }
    return candidates.front();
}

// Stores the option's value; the refusal when there is one.
std::optional<std::string> takeValue(const CommandOption& option, std::string_view value,
                                     SettingValues& settings, ScoreOptions& options) {
    const auto accepted = [](EntryVerdict verdict) { return verdict == EntryVerdict::accepted; };
    switch (option.id) {
        case OptionId::bits_per_word: {
            const std::optional<Extended> number = numberValue(value);
            const SettingEntry<std::int16_t> entry = readBitsPerWord(number.value_or(Extended{}));
            if (!number || !accepted(entry.verdict)) {
                return refusal(option, value);
            }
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
            options.sent_file = std::string(value);
            return std::nullopt;
        case OptionId::solid_minutes: {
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
        case OptionId::help:
        case OptionId::version:
            break;
    }
    return std::nullopt;
}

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
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-" is standard input, a file like any other.
        if (options_ended || argument == "-" || !argument.starts_with('-')) {
            options.files.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const auto found = findOption(name);
        if (const auto* refused = std::get_if<std::string>(&found)) {
            return usageError(*refused);
        }
        const CommandOption* const option = std::get<const CommandOption*>(found);
        if (option->value_name.empty()) {
            if (equals != std::string_view::npos) {
                return usageError(std::string(option->name) + ": takes no value", option->id);
            }
            command.action = option->id == OptionId::help ? CommandLine::Action::help
                                                          : CommandLine::Action::version;
            return command;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return usageError(
                std::string(option->name) + ": needs a value, " + std::string(option->accepts),
                option->id);
        }
        if (std::optional<std::string> refused = takeValue(*option, value, settings, options)) {
            return usageError(std::move(*refused), option->id);
        }
        if (needsSent(option->id) && !needing_sent) {
            needing_sent = option->id;
        }
    }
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
    if (options.files.empty()) {
        return usageError("FILE: none given ('-' is standard input)");
    }
    options.settings =
        measurementSettings(settings.bits_per_word, *settings.keyer_speed, settings.speed_ratio);
    return command;
}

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
        if (text.size() - line_start + 1 + piece.size() > WIDTH) {
            text += '\n';
            line_start = text.size();
            text.append(USAGE.size(), ' ');
        }
        text += ' ';
        text += piece;
    };
    const auto synopsis = [](const CommandOption& option) {
        const std::string piece = std::string(option.name) + " " + std::string(option.value_name);
        return option.required ? piece : "[" + piece + "]";
    };
    for (const CommandOption& option : OPTIONS) {
        if (option.value_name.empty() || needsSent(option.id)) {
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
        add(piece);
    }
    add("FILE...");
    text += '\n';
    text +=
        "Scores each FILE, one Morse code copy, as copyspeed measures the same copy typed\n"
        "in at the same settings. FILE '-' is standard input.\n\n";
    text += "Options:\n";
    for (const CommandOption& option : OPTIONS) {
        text += option.id == OptionId::help ? "  -h, " : "  ";
        text += option.name;
        if (!option.value_name.empty()) {
            text += ' ';
            text += option.value_name;
        }
        text += "\n      ";
        text += option.help;
        text += '\n';
    }
    text +=
        "\nExit status: 0 if every copy is legal (and, with --sent, passes); 1 if a copy is\n"
        "illegal, too long, overflows or does not pass; 2 on a usage error or a file that\n"
        "cannot be read.\n";
    return text;
}

std::string versionText() {
    return versionText(PROGRAM);
}

}  // namespace copyspeed
