#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace copyspeed {

// The program takes no command line but these two, each alone: every setting is typed on its
// screens. Anything else is ignored and the program runs.
enum class CommandLineAction : std::uint8_t { run, help, version };
CommandLineAction commandLineAction(std::span<const std::string_view> arguments);

// What --help and --version print, every line ended by LF.
std::string programHelpText();
std::string programVersionText();

}  // namespace copyspeed
