#include "listen/compressed_audio.hpp"

namespace copyspeed {

std::string_view compressedFormats() {
    return {};
}

std::variant<Recording, RecordingFault> readCompressed(std::string_view /*bytes*/) {
    return RecordingFault::unknown_format;
}

}  // namespace copyspeed
