#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "grade/grading.hpp"
#include "speed/measurement_settings.hpp"

namespace copyspeed {

enum class OutputFormat : std::uint8_t { text, csv, json, html };

enum class OptionId : std::uint8_t {
    bits_per_word,
    speed,
    ratio,
    format,
    files_from,
    sent,
    solid_minutes,
    max_errors,
    details,
    title,
    help,
    version,
};

// One option of the command line; --help and the usage errors are written from these.
struct CommandOption {
    OptionId id;
    std::string_view name;        // with its "--"
    std::string_view value_name;  // empty for an option without a value
    bool required;
    std::string_view accepts;  // what a value must be, as the refusal names it
    std::string_view help;
};

inline constexpr std::array<CommandOption, 12> OPTIONS = {{
    {OptionId::bits_per_word, "--bits-per-word", "N", false,
     "a bits-per-word setting from -32768 to 32767",
     "Morse units in one word, -32768 to 32767; 0 gives 50 (default 50)"},
    {OptionId::speed, "--speed", "N", true, "a keyer speed setting from 5 to 100",
     "the keyer's speed setting in words per minute, 5 to 100 (required)"},
    {OptionId::ratio, "--ratio", "R", false, "a speed ratio from 0.1 to 1.9",
     "the keyer's actual over its requested speed, 0.1 to 1.9 (default 1)"},
    {OptionId::format, "--format", "text|csv|json|html", false, "one of text, csv, json and html",
     "the screens' lines, CSV, JSON Lines or the HTML report (default text)"},
    {OptionId::files_from, "--files-from", "LIST", false, "a file of copy names, one a line",
     "also the copies named in LIST, one a line ('-': standard input)"},
    {OptionId::sent, "--sent", "FILE", false, "a file of at most 100000 characters",
     "grade each legal copy against the text the keyer sent (read as a copy)"},
    {OptionId::solid_minutes, "--solid-minutes", "M", false, "a whole number from 0 to 60",
     "with --sent: minutes of solid copy to pass, 0 to 60; 0: none (default 1)"},
    {OptionId::max_errors, "--max-errors", "E", false, "a whole number from 0 to 2000",
     "with --sent: the most errors to pass, 0 to 2000 (default no limit)"},
    {OptionId::details, "--details", "", false, "",
     "with --sent: the aligned view, the errors by minute and the confusions"},
    {OptionId::title, "--title", "TEXT", false, "a title",
     "with --format html: the report's title (default copyspeed-score report)"},
    {OptionId::help, "--help", "", false, "", "print this help and exit"},
    {OptionId::version, "--version", "", false, "", "print the version and exit"},
}};

struct ScoreOptions {
    MeasurementSettings settings;
    OutputFormat format = OutputFormat::text;
    std::vector<std::string> files;  // "-" is standard input
    std::optional<std::string> sent_file;
    // Lists of further copy names, one a line, read in turn after `files` ("-": standard input).
    std::vector<std::string> name_lists;
    std::int32_t solid_minutes = DEFAULT_SOLID_MINUTES;
    std::optional<std::int32_t> max_errors;
    bool details = false;
    std::optional<std::string> title;  // of the HTML report
    std::string date;                  // the HTML report's, YYYY-MM-DD; the caller's to set
};

// The options' rules of a pass, for the effective speed of the settings.
GradingRules gradingRules(const ScoreOptions& options);

struct CommandLine {
    enum class Action : std::uint8_t { score, help, version, usage_error };
    Action action = Action::score;
    ScoreOptions options;  // for score
    std::string error;     // for usage_error: "NAME: reason", without the program's name
    // For usage_error: the option whose value or absence is refused; none for a refusal of a
    // name that is no option or of the FILEs.
    std::optional<OptionId> refused;
};

// The arguments after the program's name, in order, as getopt_long takes long options (a unique
// prefix names its option; -h is --help); the first usage error, --help or --version ends the
// reading. A setting's value is read as its screen reads the same text typed: the bytes decoded
// as the keyboard decodes them, at most the line editor's 255 codes, then the number item of that
// line, refused where the screen would ask again or end with error 6, and refused when anything
// but blanks stands around the number.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// The usage error of a run without a single copy named.
inline constexpr std::string_view NO_FILE = "FILE: none given ('-' is standard input)";

// The names that the lists of `options` hold, added to its files in turn: `read` gives a list's
// names or why it cannot be read. The usage error, "--files-from: NAME: reason", when one cannot
// be read, when standard input would be both a list and a copy, or when no file is named at all.
std::optional<std::string> addListedFiles(
    ScoreOptions& options,
    const std::function<
        std::variant<std::vector<std::string>, std::error_code>(const std::string&)>& read);

std::string helpText();
std::string versionText();

}  // namespace copyspeed
