#pragma once

#include <string>
#include <system_error>
#include <variant>

#include "listen/wav_reader.hpp"

namespace copyspeed {

// The recording of a named file, "-" for standard input: a WAV file read as it streams in, any
// other read whole and handed to the build's other formats. Why it cannot be read: the system's
// reason, or what is wrong with the recording.
std::variant<Recording, RecordingFault, std::error_code> readRecordingFile(const std::string& name,
                                                                           int standard_input);

}  // namespace copyspeed
