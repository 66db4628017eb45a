#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sending/sending_timeline.hpp"

namespace copyspeed {

enum class SendOptionId : std::uint8_t {
    speed,
    farnsworth,
    tone,
    rise,
    rate,
    output,
    quiet,
    help,
    version,
};

// One option of copyspeed-send's command line; --help and the usage errors are written from these.
struct SendOption {
    SendOptionId id;
    char letter;                  // the short option's, '\0' for none
    std::string_view name;        // with its "--"
    std::string_view value_name;  // empty for an option without a value
    std::string_view accepts;     // what a value must be, as the refusal names it
    std::string_view help;
};

inline constexpr std::int32_t TONE_MIN = 100;
inline constexpr std::int32_t TONE_MAX = 4000;
inline constexpr std::int32_t RISE_MAX = 20;
inline constexpr std::int32_t RATE_MIN = 8000;
inline constexpr std::int32_t RATE_MAX = 192000;

inline constexpr std::array<SendOption, 9> SEND_OPTIONS = {{
    {SendOptionId::speed, '\0', "--speed", "S", "a speed from 5 to 100",
     "the character speed in words per minute, 5 to 100 (required)"},
    {SendOptionId::farnsworth, '\0', "--farnsworth", "F", "an overall speed from 5 to the --speed",
     "the overall speed with Farnsworth spacing, 5 to S (default S: none)"},
    {SendOptionId::tone, '\0', "--tone", "HZ", "a tone from 100 to 4000 Hz below half the --rate",
     "the tone in hertz, 100 to 4000, below half the rate (default 600)"},
    {SendOptionId::rise, '\0', "--rise", "MS", "a rise time from 0 to 20 ms",
     "the rise and fall of each element in milliseconds, 0 to 20 (default 5)"},
    {SendOptionId::rate, '\0', "--rate", "HZ", "a sample rate from 8000 to 192000",
     "samples a second, 8000 to 192000 (default 48000)"},
    {SendOptionId::output, 'o', "--output", "FILE", "a file name",
     "write the WAV file to FILE, whole or not at all ('-': standard output)"},
    {SendOptionId::quiet, '\0', "--quiet", "", "", "no line of figures on standard error"},
    {SendOptionId::help, '\0', "--help", "", "", "print this help and exit"},
    {SendOptionId::version, '\0', "--version", "", "", "print the version and exit"},
}};

struct SendCommand {
    enum class Action : std::uint8_t { send, help, version, usage_error };
    Action action = Action::send;
    SendingOptions sending;
    bool farnsworth = false;   // an overall speed below the character speed
    std::string output = "-";  // "-" is standard output
    bool quiet = false;
    std::string text_file = "-";  // "-" is standard input
    std::string error;            // for usage_error: "NAME: reason", without the program's name
};

// The arguments after the program's name, in order, as copyspeed-score reads its own: a unique
// prefix names its option, -h is --help, the first usage error, --help or --version ends the
// reading. Every number is read as copyspeed-score reads --speed (the text as typed on the speed
// screen, one number and nothing else, rounded to a whole one, half to even).
SendCommand parseSendCommandLine(std::span<const std::string_view> arguments);

std::string sendHelpText();
std::string sendVersionText();

}  // namespace copyspeed
