#pragma once

#include <string_view>
#include <variant>

#include "hearing/samples.hpp"
#include "listen/wav_reader.hpp"

namespace copyspeed {

// The recordings other than WAV that this build reads, as --help names them; empty when it reads
// WAV alone. Each build links one of compressed_audio_sndfile.cpp (libsndfile) and
// compressed_audio_none.cpp.
std::string_view compressedFormats();

// A file in one of those formats, opened to be heard in plays as openWav opens a WAV file: its
// frames counted in a first decoding, each play decoding it again from its start, its channels
// mixed; unknown_format when it is in none of them.
std::variant<Samples, RecordingFault> openCompressed(const RereadableBytes& file);

}  // namespace copyspeed
