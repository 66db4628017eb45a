#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "command/copy_file.hpp"
#include "send/send_options.hpp"

namespace copyspeed {

inline constexpr int EXIT_SENT = 0;
inline constexpr int EXIT_NOT_SENT = 1;  // an illegal character, nothing to send, a write error
inline constexpr int EXIT_USAGE = 2;     // a usage error, a text unreadable or too long

// What a sending of a text read becomes: the text to send and the line of its figures, or the
// lines that say why nothing is sent and the exit status.
struct SendPlan {
    int status = EXIT_SENT;
    bool usage_error = false;              // the message is followed by the pointer to --help
    std::string message;                   // said after the program's name, "" for none
    std::vector<std::string> check_lines;  // the illegal characters' lines, said as they are
    std::string text;
    std::string figures;  // "N units, M minutes at S WPM"
};

SendPlan planSending(const SendCommand& command, CopyFile file);

// The whole WAV file of a text's bytes for options given as on the command line, for callers
// that hold both in memory: the bytes, or the status and messages of a refusal.
struct WavBytes {
    SendPlan plan;
    std::vector<std::uint8_t> bytes;
};
WavBytes wavOfText(std::string_view text_bytes, const std::vector<std::string_view>& arguments);

}  // namespace copyspeed
