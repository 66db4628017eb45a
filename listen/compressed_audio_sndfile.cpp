#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "listen/compressed_audio.hpp"

namespace copyspeed {
namespace {

// libsndfile reads the file from memory through its virtual I/O.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* file) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(file)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* file) {
    auto* memory = static_cast<MemoryFile*>(file);
    const auto size = static_cast<sf_count_t>(memory->bytes.size());
    sf_count_t position = offset;
    if (whence == SEEK_CUR) {
        position += memory->position;
    } else if (whence == SEEK_END) {
        position += size;
    }
    memory->position = std::clamp<sf_count_t>(position, 0, size);
    return memory->position;
}

sf_count_t memoryRead(void* data, sf_count_t count, void* file) {
    auto* memory = static_cast<MemoryFile*>(file);
    const auto size = static_cast<sf_count_t>(memory->bytes.size());
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, size - memory->position);
    std::memcpy(data, memory->bytes.data() + memory->position, static_cast<std::size_t>(taken));
    memory->position += taken;
    return taken;
}

sf_count_t memoryWrite(const void* /*data*/, sf_count_t /*count*/, void* /*file*/) {
    return 0;
}

sf_count_t memoryTell(void* file) {
    return static_cast<MemoryFile*>(file)->position;
}

}  // namespace

std::string_view compressedFormats() {
    return "FLAC, Ogg Vorbis, Opus, MP3 and the other formats of libsndfile";
}

std::variant<Recording, RecordingFault> readCompressed(std::string_view bytes) {
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (file == nullptr) {
        return RecordingFault::unknown_format;
    }
    Recording recording;
    RecordingFault fault = RecordingFault::unknown_format;
    bool good = true;
    if (info.channels <= 0 || info.samplerate < RECORDING_RATE_MIN ||
        info.samplerate > RECORDING_RATE_MAX) {
        fault = RecordingFault::unsupported;
        good = false;
    } else if (info.frames > static_cast<sf_count_t>(RECORDING_SAMPLES_MAX)) {
        fault = RecordingFault::too_long;
        good = false;
    }
    if (good) {
        recording.rate = info.samplerate;
        const auto channels = static_cast<std::size_t>(info.channels);
        std::vector<float> block(channels * 4096);
        while (true) {
            const sf_count_t frames = sf_readf_float(file, block.data(), 4096);
            if (frames <= 0) {
                break;
            }
            if (recording.samples.size() + static_cast<std::size_t>(frames) >
                RECORDING_SAMPLES_MAX) {
                fault = RecordingFault::too_long;
                good = false;
                break;
            }
            for (sf_count_t frame = 0; frame < frames; ++frame) {
                double sum = 0.0;
                for (std::size_t channel = 0; channel < channels; ++channel) {
                    sum += block[static_cast<std::size_t>(frame) * channels + channel];
                }
                recording.samples.push_back(
                    static_cast<float>(std::clamp(sum / static_cast<double>(channels), -1.0, 1.0)));
            }
        }
    }
    sf_close(file);
    if (!good) {
        return fault;
    }
    return recording;
}

}  // namespace copyspeed
