/*
 * Checks the reading of a command line into operands, options and refusals, and the texts for help
 * and refused values. pieces runs an ArgumentReader until next() gives nothing and turns each
 * Argument into a string, so a case is a list of words in and a list of strings out. The cases
 * share one table of shapes, in which two names begin alike.
 */
#include "command/arguments.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace copyspeed {
namespace {

// --tone and --total part after "--to", so "--ton" is a unique prefix while "--to" and "--t" are
// ambiguous. --help has no letter here, yet the cases expect -h to be read as --help.
constexpr std::array<OptionShape, 4> SHAPES = {{
    {"--tone", true, "a tone from 100 to 4000", 't'},
    {"--total", true, "a total"},
    {"--help", false, ""},
    {"--quiet", false, "", 'q'},
}};

// The pieces of a command line, each written as "operand X", "--name=VALUE" or "error: E".
std::vector<std::string> pieces(const std::vector<std::string_view>& arguments) {
    ArgumentReader reader(arguments, SHAPES);
    std::vector<std::string> found;
    while (const std::optional<Argument> argument = reader.next()) {
        switch (argument->kind) {
            case Argument::Kind::operand:
                found.push_back("operand " + std::string(argument->value));
                break;
            case Argument::Kind::option:
                // option is an index into SHAPES, and at() throws if it is out of range. The name
                // carries its dashes, and an option without a value ends in "=", as in "--quiet=".
                found.push_back(std::string(SHAPES.at(argument->option).name) + "=" +
                                std::string(argument->value));
                break;
            case Argument::Kind::refused:
                found.push_back("error: " + argument->error);
                break;
        }
    }
    return found;
}

TEST(ArgumentsTest, ReadsOptionsAsGetoptLongDoes) {
    using Pieces = std::vector<std::string>;
    const struct {
        std::vector<std::string_view> arguments;
        Pieces expected;
    } cases[] = {
        {{"--tone=600", "a"}, {"--tone=600", "operand a"}},
        {{"--tone", "600"}, {"--tone=600"}},
        {{"--tone", "--quiet"}, {"--tone=--quiet"}},  // a value may start with a dash
        {{"--ton=7"}, {"--tone=7"}},                  // a unique prefix
        {{"--q", "-h"}, {"--quiet=", "--help="}},
        {{"-", "--", "--tone", "-h"}, {"operand -", "operand --tone", "operand -h"}},
        {{"--to=1"}, {"error: --to: ambiguous option, could be --tone or --total"}},
        {{"--t"}, {"error: --t: ambiguous option, could be --tone or --total"}},
        {{"--tones=1"}, {"error: --tones: unknown option"}},
        {{"-x"}, {"error: -x: unknown option"}},
        {{"--a b"}, {"error: '--a b': unknown option"}},  // quoted where it must be
        {{"--quiet=yes"}, {"error: --quiet: takes no value"}},
        {{"--tone"}, {"error: --tone: needs a value, a tone from 100 to 4000"}},
        {{"--", "--"}, {"operand --"}},
        // Short options: a value after the letter or as the next argument.
        {{"-t600", "-t", "700", "-q"}, {"--tone=600", "--tone=700", "--quiet="}},
        {{"-t", "-q"}, {"--tone=-q"}},
        {{"-t"}, {"error: -t: needs a value, a tone from 100 to 4000"}},
        {{"-qq"}, {"error: -qq: unknown option"}},
        {{"-h=1"}, {"error: --help: takes no value"}},
        {{"-x=1"}, {"error: -x: unknown option"}},
    };
    for (const auto& c : cases) {
        // front() needs at least one argument in every case.
        EXPECT_EQ(pieces(c.arguments), c.expected) << c.arguments.front();
    }
}

TEST(ArgumentsTest, OptionHelpAsHelpListsIt) {
    EXPECT_EQ(optionHelp('h', "--help", "", "print this help and exit"),
              "  -h, --help\n      print this help and exit\n");
    // '\0' stands for no letter, and the line then starts with the long name. An empty value name,
    // as for --help above, leaves no blank after the option.
    EXPECT_EQ(optionHelp('\0', "--tone", "HZ", "the tone"), "  --tone HZ\n      the tone\n");
    EXPECT_EQ(optionHelp('o', "--output", "FILE", "where"), "  -o, --output FILE\n      where\n");
}

TEST(ArgumentsTest, RefusedValueQuotesTheValue) {
    EXPECT_EQ(refusedValue("--tone", "9 9", "a tone"), "--tone: '9 9' is not a tone");
    // The quotes are there for an empty value too, so that the message still shows where it stood.
    EXPECT_EQ(refusedValue("--tone", "", "a tone"), "--tone: '' is not a tone");
}

}  // namespace
}  // namespace copyspeed
