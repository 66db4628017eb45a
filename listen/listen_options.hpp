#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace copyspeed {

enum class ListenFormat : std::uint8_t { text, csv, json };

struct ListenOptions {
    std::optional<std::int16_t> speed;  // the keyer's speed setting, for the ratio
    ListenFormat format = ListenFormat::text;
    std::vector<std::string> files;  // "-" is standard input
};

struct ListenCommand {
    enum class Action : std::uint8_t { listen, help, version, usage_error };
    Action action = Action::listen;
    ListenOptions options;
    std::string error;  // for usage_error: "NAME: reason", without the program's name
};

// The arguments after the program's name, read as copyspeed-score reads its own: --speed as the
// keyer speed screen reads the same text typed, and nothing after the number.
ListenCommand parseListenCommandLine(const std::vector<std::string_view>& arguments);

std::string listenHelpText();
std::string listenVersionText();

}  // namespace copyspeed
