/*
 * Turns command-line arguments into operands, options and usage errors, one piece per call of
 * next, and builds the help and refusal texts that go with them. The reader's position moves past
 * an argument before it is examined, and once more when an option takes its value from the
 * following one. Options are reported by their index in the caller's table, so that table's order
 * must match what the caller does with the index. Operands and values are views of the caller's
 * arguments, whose characters must outlive them.
 */
#include "command/arguments.hpp"

#include <variant>

#include "command/quoting.hpp"

namespace copyspeed {
namespace {

constexpr std::string_view HELP = "--help";

// The option that `name` (with its dashes) names: its whole name, a unique prefix of one, or -h
// for --help. The refusal when it names none, or more than one.
std::variant<std::size_t, std::string> findOption(std::span<const OptionShape> options,
                                                  std::string_view name) {
    if (name == "-h") {
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i].name == HELP) {
                return i;
            }
        }
    }
    const std::string unknown = quotedName(name) + ": unknown option";
    if (!name.starts_with("--")) {
        return unknown;
    }
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < options.size(); ++i) {
        // An exact name wins even after longer names were collected as candidates: with --out and
        // --output in the table, "--out" is the first, while "--outp" can be the second alone.
        if (options[i].name == name) {
            return i;
        }
        if (options[i].name.starts_with(name)) {
            candidates.push_back(i);
        }
    }
    if (candidates.empty()) {
        return unknown;
    }
    if (candidates.size() > 1) {
        std::string error = quotedName(name) + ": ambiguous option, could be";
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            // Two candidates read "--a or --b", three "--a, --b or --c".
            error += i == 0 ? " " : i + 1 == candidates.size() ? " or " : ", ";
            error += options[candidates[i]].name;
        }
        return error;
    }
    return candidates.front();
}

// `option` stays 0 here and means nothing; only `about` tells which option the error concerns.
Argument refused(std::string error, std::optional<std::size_t> about = std::nullopt) {
    return {Argument::Kind::refused, 0, {}, std::move(error), about};
}

// The option whose letter `argument` (a dash and more) starts with; none when no option has it.
std::optional<std::size_t> letterOption(std::span<const OptionShape> options,
                                        std::string_view argument) {
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Index 1 exists, since next has already taken a lone "-" as an operand. The test for '\0'
        // keeps options without a letter from matching.
        if (options[i].letter != '\0' && options[i].letter == argument[1]) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

Argument ArgumentReader::shortOption(std::size_t index, std::string_view argument) {
    const OptionShape& option = options_[index];
    if (!option.takes_value) {
        // Letters cannot be bundled: "-ab" is refused when -a takes no value.
        if (argument.size() > 2) {
            return refused(quotedName(argument) + ": unknown option");
        }
        return Argument{Argument::Kind::option, index, {}, {}, std::nullopt};
    }
    // Whatever follows the letter is the value as it stands, so "-o=x" gives "=x".
    if (argument.size() > 2) {
        return Argument{Argument::Kind::option, index, argument.substr(2), {}, std::nullopt};
    }
    // The next argument is consumed whatever it looks like, so "-o --" makes "--" the value and
    // does not end the options.
    if (index_ < arguments_.size()) {
        return Argument{Argument::Kind::option, index, arguments_[index_++], {}, std::nullopt};
    }
    return refused(std::string(argument) + ": needs a value, " + std::string(option.accepts),
                   index);
}

std::optional<Argument> ArgumentReader::next() {
    while (index_ < arguments_.size()) {
        const std::string_view argument = arguments_[index_++];
        // A lone "-" is standard input, a file like any other.
        if (options_ended_ || argument == "-" || !argument.starts_with('-')) {
            return Argument{Argument::Kind::operand, 0, argument, {}, std::nullopt};
        }
        if (argument == "--") {
            options_ended_ = true;
            continue;
        }
        // A letter not in the table falls through to findOption, which knows -h and refuses other
        // single-dash names.
        if (!argument.starts_with("--")) {
            if (const std::optional<std::size_t> index = letterOption(options_, argument)) {
                return shortOption(*index, argument);
            }
        }
        // The first '=' splits, so "--name=a=b" has the value "a=b". Without one, `equals` is npos
        // and substr gives the whole argument.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const auto found = findOption(options_, name);
        if (const auto* error = std::get_if<std::string>(&found)) {
            return refused(*error);
        }
        const std::size_t index = std::get<std::size_t>(found);
        const OptionShape& option = options_[index];
        if (!option.takes_value) {
            if (equals != std::string_view::npos) {
                return refused(std::string(option.name) + ": takes no value", index);
            }
            return Argument{Argument::Kind::option, index, {}, {}, std::nullopt};
        }
        // "--name=" gives an empty value and leaves the next argument alone.
        if (equals != std::string_view::npos) {
            return Argument{
                Argument::Kind::option, index, argument.substr(equals + 1), {}, std::nullopt};
        }
        if (index_ < arguments_.size()) {
            return Argument{Argument::Kind::option, index, arguments_[index_++], {}, std::nullopt};
        }
        return refused(std::string(option.name) + ": needs a value, " + std::string(option.accepts),
                       index);
    }
    return std::nullopt;
}

std::string optionHelp(char letter, std::string_view name, std::string_view value_name,
                       std::string_view help) {
    std::string text = "  ";
    if (letter != '\0') {
        text += '-';
        text += letter;
        text += ", ";
    }
    text += name;
    if (!value_name.empty()) {
        text += ' ';
        text += value_name;
    }
    text += "\n      ";
    // Only the first line of `help` gets the indent, so a longer text must bring its own after
    // each line feed.
    text += help;
    text += '\n';
    return text;
}

std::string refusedValue(std::string_view name, std::string_view value, std::string_view accepts) {
    std::string error(name);
    error += ": ";
    error += quotedValue(value);
    error += " is not ";
    error += accepts;
    return error;
}

}  // namespace copyspeed
