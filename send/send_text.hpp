#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "command/copy_file.hpp"

namespace copyspeed {

// The most characters a text to send may hold, its lines joined with one blank.
inline constexpr std::size_t SEND_TEXT_LIMIT = 100000;

enum class TextVerdict : std::uint8_t { sendable, illegal, nothing_to_send, too_long };

struct SendText {
    TextVerdict verdict = TextVerdict::sendable;
    std::string text;                  // for sendable
    std::vector<std::size_t> illegal;  // for illegal: the places, counted from 0
};

// What a text read with LineJoin::blank and SEND_TEXT_LIMIT can be sent as.
SendText checkSendText(CopyFile file);

// The lines that say where a text's illegal characters are, as the check screen says them.
std::vector<std::string> illegalLines(const std::vector<std::size_t>& positions);

}  // namespace copyspeed
