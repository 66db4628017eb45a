#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace copyspeed {

// What the reading of a command line needs to know of one of its options.
struct OptionShape {
    std::string_view name;  // with its "--"
    bool takes_value;
    std::string_view accepts;  // what a value must be, as the refusal of a missing one names it
    char letter = '\0';        // the short option -LETTER, '\0' for none (-h is always --help)
};

// One piece of a command line: an operand, an option (by its place in the table) with its value,
// or the usage error of an argument, without the program's name.
struct Argument {
    enum class Kind : std::uint8_t { operand, option, refused };
    Kind kind = Kind::operand;
    std::size_t option = 0;  // for option
    std::string_view value;  // the operand, or the option's value (empty for one without)
    std::string error;       // for refused
    // For refused: the place in the table of the option the error is about, if it is about one.
    std::optional<std::size_t> about;
};

// Reads the arguments after the program's name in order, as getopt_long takes long options:
// `--name=value` or `--name value`, a unique prefix naming its option, -h for --help, a short
// option's value after its letter or as the next argument (`-oFILE`, `-o FILE`), a lone "-" an
// operand like any other, and every argument after "--" an operand.
class ArgumentReader {
  public:
    ArgumentReader(std::span<const std::string_view> arguments,
                   std::span<const OptionShape> options)
        : arguments_(arguments), options_(options) {}

    // The next piece; none once the arguments are read.
    std::optional<Argument> next();

  private:
    Argument shortOption(std::size_t index, std::string_view argument);

    std::span<const std::string_view> arguments_;
    std::span<const OptionShape> options_;
    std::size_t index_ = 0;
    bool options_ended_ = false;
};

// One option's entry in --help: its names ("  -h, --help", "  --name VALUE"), then its help on
// a line of its own, indented; `letter` '\0' for an option with no short form.
std::string optionHelp(char letter, std::string_view name, std::string_view value_name,
                       std::string_view help);

// "NAME: 'VALUE' is not ACCEPTS", the refusal of an option's value.
std::string refusedValue(std::string_view name, std::string_view value, std::string_view accepts);

}  // namespace copyspeed
