/*
 * Reads the command line of the listening program and writes its help and version texts. One
 * table, OPTIONS, drives it all: the argument reader gets its shapes from it, the parser finds the
 * option met by its index, and the help prints its entries in order. Parsing ends at the first
 * error or request for help or the version, and otherwise gives the options and the files to hear.
 */
#include "listen/listen_options.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "command/arguments.hpp"
#include "command/option_values.hpp"
#include "listen/compressed_audio.hpp"
#include "listen/version.hpp"
#include "speed/measurement_settings.hpp"

namespace copyspeed {
namespace {

constexpr std::string_view PROGRAM = "copyspeed-listen";

enum class OptionId : std::uint8_t { speed, format, help, version };

struct ListenOption {
    OptionId id;
    std::string_view name;
    // Empty for an option that takes no value; SHAPES and the help text both go by this.
    std::string_view value_name;
    // What a good value looks like, worded for the message that refuses a bad one.
    std::string_view accepts;
    std::string_view help;
};

// A new option needs an OptionId, an entry here and a case in parseListenCommandLine; the shapes
// and the list in the help follow by themselves.
constexpr std::array<ListenOption, 4> OPTIONS = {{
    {OptionId::speed, "--speed", "S", "a keyer speed setting from 5 to 100",
     "the keyer's speed setting in words per minute, 5 to 100: gives the ratio"},
    {OptionId::format, "--format", "text|csv|json", "one of text, csv and json",
     "the output: lines of text, CSV or JSON Lines (default text)"},
    {OptionId::help, "--help", "", "", "print this help and exit"},
    {OptionId::version, "--version", "", "", "print the version and exit"},
}};

constexpr std::array<std::pair<std::string_view, ListenFormat>, 3> FORMATS = {{
    {"text", ListenFormat::text},
    {"csv", ListenFormat::csv},
    {"json", ListenFormat::json},
}};

// Kept in the order of OPTIONS, because the parser uses the index the reader reports to look up
// the entry there.
constexpr std::array<OptionShape, OPTIONS.size()> SHAPES = [] {
    std::array<OptionShape, OPTIONS.size()> shapes{};
    for (std::size_t i = 0; i < OPTIONS.size(); ++i) {
        shapes[i] = {OPTIONS[i].name, !OPTIONS[i].value_name.empty(), OPTIONS[i].accepts};
    }
    return shapes;
}();

ListenCommand usageError(std::string error) {
    ListenCommand command;
    command.action = ListenCommand::Action::usage_error;
    command.error = std::move(error);
    return command;
}

}  // namespace

// Arguments are taken from left to right and the first one that settles the outcome wins: with
// --help before a bad --speed the help is shown, with the bad --speed first it is a usage error.
ListenCommand parseListenCommandLine(const std::vector<std::string_view>& arguments) {
    ListenCommand command;
    ArgumentReader reader(arguments, SHAPES);
    while (std::optional<Argument> argument = reader.next()) {
        if (argument->kind == Argument::Kind::operand) {
            // Files keep the order they were given in, which is the order they are heard in. Each
            // name is copied into a string of its own.
            command.options.files.emplace_back(argument->value);
            continue;
        }
        if (argument->kind == Argument::Kind::refused) {
            return usageError(argument->error);
        }
        const ListenOption& option = OPTIONS.at(argument->option);
        const std::string_view value = argument->value;
        switch (option.id) {
            case OptionId::help:
            case OptionId::version: {
                // A fresh command, so that no option or file read before it goes along.
                ListenCommand done;
                done.action = option.id == OptionId::help ? ListenCommand::Action::help
                                                          : ListenCommand::Action::version;
                return done;
            }
            case OptionId::speed: {
                const std::optional<Extended> number = numberValue(value);
                const SettingEntry<std::int16_t> entry =
                    readKeyerSpeed(number.value_or(Extended{}));
                if (!number || entry.verdict != EntryVerdict::accepted) {
                    return usageError(refusedValue(option.name, value, option.accepts));
                }
                command.options.speed = entry.value;
                break;
            }
            case OptionId::format: {
                // The name must match exactly: "csv" is found, "CSV" is refused.
                const auto* found =
                    std::find_if(FORMATS.begin(), FORMATS.end(),
                                 [value](const auto& format) { return format.first == value; });
                if (found == FORMATS.end()) {
                    return usageError(refusedValue(option.name, value, option.accepts));
                }
                command.options.format = found->second;
                break;
            }
        }
    }
    // Tested only once all arguments are read, so that --help and --version work without a file.
    if (command.options.files.empty()) {
        return usageError("no recording given");
    }
    return command;
}

std::string listenHelpText() {
    std::string text =
        "Usage: copyspeed-listen [--speed S] [--format text|csv|json] FILE...\n"
        "Hears the Morse code in each FILE, a recording of a keyer or of a hand key, and\n"
        "says what it sent and how fast: the text, the character and overall speeds and the\n"
        "tone, and with --speed the ratio of the overall speed to S, as the ratio screen\n"
        "takes it. FILE '-' is standard input.\n\n";
    text += "Recordings: WAV (PCM of 8, 16, 24 or 32 bits, or float; any channels, mixed)";
    // The list comes from whichever reader the build links, so the help names just what this
    // program can open. When it is empty the sentence ends after the WAV formats.
    const std::string_view others = compressedFormats();
    if (!others.empty()) {
        text += ",\n";
        text += others;
    }
    text += ".\n\nOptions:\n";
    for (const ListenOption& option : OPTIONS) {
        // Each option takes two lines, such as "  --speed S" and below it the help, indented by
        // six spaces.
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
        "\nExit status: 0 if every recording was heard (and every ratio is from 0.1 to 1.9);\n"
        "1 if one holds no Morse or its ratio is out of range; 2 on a usage error or a file\n"
        "that cannot be read.\n";
    return text;
}

std::string listenVersionText() {
    return versionText(PROGRAM);
}

}  // namespace copyspeed
