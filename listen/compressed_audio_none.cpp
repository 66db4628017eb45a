/*
 * Offers no format beyond WAV and refuses a file without reading it.
 */
#include "listen/compressed_audio.hpp"

namespace copyspeed {

std::string_view compressedFormats() {
    return {};
}

std::variant<Samples, RecordingFault> openCompressed(const RereadableBytes& /*file*/) {
    return RecordingFault::unknown_format;
}

}  // namespace copyspeed
