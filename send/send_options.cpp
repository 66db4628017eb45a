/*
 * Turns the command line of copyspeed-send into a SendCommand, and writes its help and version
 * texts. SEND_OPTIONS drives all of it: SHAPES, derived from it, tells the ArgumentReader what to
 * recognise, and its wording goes into the refusals and the help. parseSendCommandLine works in
 * two steps: the loop checks each value by itself through takeValue, then the checks between
 * options run once all of them are known. The first error found replaces the whole command by one
 * that holds only the error.
 */
#include "send/send_options.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "command/arguments.hpp"
#include "command/option_values.hpp"
#include "command/quoting.hpp"
#include "numbers/extended.hpp"
#include "send/version.hpp"
#include "speed/measurement_settings.hpp"

namespace copyspeed {
namespace {

constexpr std::string_view PROGRAM = "copyspeed-send";

// Finds the entry by its id; the result is dereferenced unchecked, so every id passed in must be
// in SEND_OPTIONS.
const SendOption& optionFor(SendOptionId id) {
    return *std::find_if(SEND_OPTIONS.begin(), SEND_OPTIONS.end(),
                         [id](const SendOption& option) { return option.id == id; });
}

// Built at compile time in the order of SEND_OPTIONS. The order matters: the parser uses the index
// the reader reports to look up SEND_OPTIONS, so --output must be entry 5 in both.
constexpr std::array<OptionShape, SEND_OPTIONS.size()> SHAPES = [] {
    std::array<OptionShape, SEND_OPTIONS.size()> shapes{};
    for (std::size_t i = 0; i < SEND_OPTIONS.size(); ++i) {
        // An option takes a value exactly when its `value_name` is not empty.
        shapes[i] = {SEND_OPTIONS[i].name, !SEND_OPTIONS[i].value_name.empty(),
                     SEND_OPTIONS[i].accepts, SEND_OPTIONS[i].letter};
    }
    return shapes;
}();

// A whole number from `low` to `high`, read as the keyer speed screen reads its number.
std::optional<std::int32_t> wholeValue(std::string_view value, std::int32_t low,
                                       std::int32_t high) {
    const std::optional<Extended> number = numberValue(value);
    if (!number) {
        return std::nullopt;
    }
    // Rounding comes before the range check: for 5 to 100, 100.4 becomes 100 and passes, while 4.4
    // becomes 4 and is refused.
    const std::optional<std::int32_t> whole = roundToInt32(*number);
    if (!whole || *whole < low || *whole > high) {
        return std::nullopt;
    }
    return whole;
}

// The values as given, kept until every option is read: the farnsworth speed and the tone are
// held against the speed and the rate given anywhere on the line.
struct GivenValues {
    // Empty after the loop means that the required --speed was missing.
    std::optional<std::int32_t> speed;
    std::optional<std::int32_t> farnsworth;
    // The texts as typed, kept so that a refusal after the loop can quote them rather than the
    // rounded number.
    std::string_view farnsworth_text;
    std::string_view tone_text;
};

// Stores the option's value; the refusal when there is one.
std::optional<std::string> takeValue(const SendOption& option, std::string_view value,
                                     GivenValues& given, SendCommand& command) {
    // Quotes the value as typed and names the option and what it accepts; shared by the cases
    // below.
    const auto refused = [&] { return refusedValue(option.name, value, option.accepts); };
    std::optional<std::int32_t> whole;
    switch (option.id) {
        case SendOptionId::speed:
        case SendOptionId::farnsworth:
            // Both speeds have the same range here; that farnsworth may not exceed the speed is
            // checked after the loop, since --speed may come later.
            whole = wholeValue(value, KEYER_SPEED_MIN, KEYER_SPEED_MAX);
            if (!whole) {
                return refused();
            }
            if (option.id == SendOptionId::speed) {
                given.speed = whole;
            } else {
                given.farnsworth = whole;
                given.farnsworth_text = value;
            }
            return std::nullopt;
        case SendOptionId::tone:
            whole = wholeValue(value, TONE_MIN, TONE_MAX);
            if (!whole) {
                return refused();
            }
            // Only the fixed range has been checked so far; the limit of half the rate waits for
            // the final --rate.
            command.sending.tone = *whole;
            given.tone_text = value;
            return std::nullopt;
        case SendOptionId::rise:
            whole = wholeValue(value, 0, RISE_MAX);
            if (!whole) {
                return refused();
            }
            command.sending.rise = *whole;
            return std::nullopt;
        case SendOptionId::rate:
            whole = wholeValue(value, RATE_MIN, RATE_MAX);
            if (!whole) {
                return refused();
            }
            command.sending.rate = *whole;
            return std::nullopt;
        case SendOptionId::output:
            command.output = std::string(value);
            return std::nullopt;
        // These take no value, and the parser deals with them before it calls takeValue.
        case SendOptionId::quiet:
        case SendOptionId::help:
        case SendOptionId::version:
            break;
    }
    return std::nullopt;
}

// Starts from a fresh command, so nothing read before the error is carried along.
SendCommand usageError(std::string error) {
    SendCommand command;
    command.action = SendCommand::Action::usage_error;
    command.error = std::move(error);
    return command;
}

}  // namespace

SendCommand parseSendCommandLine(std::span<const std::string_view> arguments) {
    SendCommand command;
    GivenValues given;
    bool text_given = false;
    ArgumentReader reader(arguments, SHAPES);
    while (std::optional<Argument> argument = reader.next()) {
        if (argument->kind == Argument::Kind::refused) {
            return usageError(std::move(argument->error));
        }
        if (argument->kind == Argument::Kind::operand) {
            // A flag is needed because `text_file` already defaults to "-": an explicit "-" counts
            // as the one TEXT too.
            if (text_given) {
                return usageError(quotedName(argument->value) + ": a second TEXT; one only");
            }
            command.text_file = std::string(argument->value);
            text_given = true;
            continue;
        }
        const SendOption& option = SEND_OPTIONS.at(argument->option);
        // Help and version return at once, so a missing --speed or a bad argument after them goes
        // unreported; an error before them wins.
        switch (option.id) {
            case SendOptionId::help:
                command.action = SendCommand::Action::help;
                return command;
            case SendOptionId::version:
                command.action = SendCommand::Action::version;
                return command;
            case SendOptionId::quiet:
                command.quiet = true;
                // Inside the switch this continues the while loop, skipping takeValue.
                continue;
            default:
                break;
        }
        if (std::optional<std::string> refused =
                takeValue(option, argument->value, given, command)) {
            return usageError(std::move(*refused));
        }
    }
    if (!given.speed) {
        const SendOption& speed = optionFor(SendOptionId::speed);
        return usageError(std::string(speed.name) + ": required, " + std::string(speed.accepts));
    }
    command.sending.speed = *given.speed;
    // Without --farnsworth the overall speed equals the character speed, so the check below can
    // fail only when the option was given and its text is there to quote.
    command.sending.farnsworth = given.farnsworth.value_or(*given.speed);
    if (command.sending.farnsworth > command.sending.speed) {
        const SendOption& option = optionFor(SendOptionId::farnsworth);
        // The limit is added to the table's wording: with --speed 20 and --farnsworth 25 the
        // reason ends in "an overall speed from 5 to the --speed 20".
        return usageError(refusedValue(
            option.name, given.farnsworth_text,
            std::string(option.accepts) + " " + std::to_string(command.sending.speed)));
    }
    // Stays false for a --farnsworth equal to the speed, just as when it is not given.
    command.farnsworth = command.sending.farnsworth < command.sending.speed;
    // The tone must lie strictly below half the rate: at 8000 a tone of 4000 is refused and 3999
    // passes. Doubling the tone avoids the rounding of halving an odd rate, and with TONE_MAX at
    // 4000 it cannot overflow.
    if (2 * command.sending.tone >= command.sending.rate) {
        const SendOption& option = optionFor(SendOptionId::tone);
        return usageError(
            refusedValue(option.name, given.tone_text,
                         std::string(option.accepts) + " " + std::to_string(command.sending.rate)));
    }
    return command;
}

std::string sendHelpText() {
    std::string text =
        "Usage: copyspeed-send --speed S [--farnsworth F] [--tone HZ] [--rise MS] [--rate HZ]\n"
        "                      [-o FILE] [--quiet] [TEXT]\n"
        "Sends TEXT, a file of legal characters ('-' or none: standard input), as Morse\n"
        "code: a WAV file (PCM, 16 bits, one channel) whose timing is exact to the sample,\n"
        "written to standard output or to FILE. Its lines are joined with one blank;\n"
        "a line that is exactly '*' ends it.\n\n";
    text += "Options:\n";
    for (const SendOption& option : SEND_OPTIONS) {
        // The table holds no letter for --help, so the 'h' shown beside it is put in here.
        text += optionHelp(option.id == SendOptionId::help ? 'h' : option.letter, option.name,
                           option.value_name, option.help);
    }
    text +=
        "\nExit status: 0 if the text was sent; 1 if it holds an illegal character or\n"
        "nothing to send, or on a write error; 2 on a usage error, a text that cannot be\n"
        "read or one longer than 100000 characters.\n";
    return text;
}

std::string sendVersionText() {
    return versionText(PROGRAM);
}

}  // namespace copyspeed
