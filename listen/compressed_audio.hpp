#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "listen/wav_reader.hpp"

namespace copyspeed {

// The recordings other than WAV that this build reads, as --help names them; empty when it reads
// WAV alone. Each build links one of compressed_audio_sndfile.cpp (libsndfile) and
// compressed_audio_none.cpp.
std::string_view compressedFormats();

// The most bytes of such a file that are read (it is decoded from memory).
inline constexpr std::size_t COMPRESSED_BYTES_MAX = std::size_t{1} << 28;

// A whole file in one of those formats, decoded and its channels mixed; unknown_format when it is
// in none of them.
std::variant<Recording, RecordingFault> readCompressed(std::string_view bytes);

}  // namespace copyspeed
