#pragma once

#include <string>
#include <system_error>
#include <variant>

#include "hearing/samples.hpp"
#include "listen/wav_reader.hpp"

namespace copyspeed {

// The recording of a named file, "-" for standard input, opened to be heard in plays: a regular
// file is read again from where it started at each play; a pipe's bytes (which go once read) are
// first copied to a temporary file, removed once the recording is heard. WAV by the program's own
// reader, any other file by the build's other formats. Why it cannot be read: the system's
// reason, or what is wrong with the recording.
std::variant<Samples, RecordingFault, std::error_code> openRecordingFile(const std::string& name,
                                                                         int standard_input);

}  // namespace copyspeed
