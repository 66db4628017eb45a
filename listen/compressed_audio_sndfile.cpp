/*
 * Decodes recordings through libsndfile, which reads the bytes by way of the virtual I/O
 * callbacks. A VirtualFile carries the position and any I/O failure between those callbacks and
 * decode. openCompressed runs decode once to learn the rate and the frame count, then hands out a
 * play function that runs it again for each hearing.
 */
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "listen/compressed_audio.hpp"

namespace copyspeed {
namespace {

// libsndfile reads the file through its virtual I/O, at a position of its own.
struct VirtualFile {
    const RereadableBytes* bytes = nullptr;
    sf_count_t position = 0;
    // Set by the callbacks and never cleared, so that decode can tell a failing file from one in a
    // format libsndfile does not know.
    bool failed = false;
};

sf_count_t virtualLength(void* file) {
    return static_cast<sf_count_t>(static_cast<VirtualFile*>(file)->bytes->size);
}

sf_count_t virtualSeek(sf_count_t offset, int whence, void* file) {
    auto* open = static_cast<VirtualFile*>(file);
    const auto size = static_cast<sf_count_t>(open->bytes->size);
    sf_count_t position = offset;
    if (whence == SEEK_CUR) {
        position += open->position;
    } else if (whence == SEEK_END) {
        position += size;
    }
    // A target outside the file lands on its nearest end: in a file of 1000 bytes, 44 back from
    // the end gives 956, and 20 past the end gives 1000.
    position = std::clamp<sf_count_t>(position, 0, size);
    if (!open->bytes->seek(static_cast<std::uint64_t>(position))) {
        open->failed = true;
        return -1;
    }
    open->position = position;
    return position;
}

sf_count_t virtualRead(void* data, sf_count_t count, void* file) {
    auto* open = static_cast<VirtualFile*>(file);
    sf_count_t done = 0;
    // One read may give fewer bytes than asked for, and libsndfile takes a short count as the end
    // of the data, so this goes on until the count is full, the file ends or a read fails.
    while (done < count) {
        const std::ptrdiff_t got = open->bytes->read(static_cast<char*>(data) + done,
                                                     static_cast<std::size_t>(count - done));
        if (got < 0) {
            open->failed = true;
            break;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    open->position += done;
    return done;
}

sf_count_t virtualWrite(const void* /*data*/, sf_count_t /*count*/, void* /*file*/) {
    // The file is opened with SFM_READ, so there is nothing to write.
    return 0;
}

sf_count_t virtualTell(void* file) {
    return static_cast<VirtualFile*>(file)->position;
}

// One decoding from the start: the frames mixed, given to `take` a block at a time until it
// wants no more. The frames given, or why there are none.
std::variant<std::uint64_t, RecordingFault> decode(const RereadableBytes& bytes, SF_INFO& info,
                                                   const SampleSink& take) {
    VirtualFile open{&bytes};
    // The bytes may stand anywhere after an earlier use; this brings them in step with the
    // position 0 in `open`.
    if (!bytes.seek(0)) {
        return RecordingFault::read_error;
    }
    SF_VIRTUAL_IO io{virtualLength, virtualSeek, virtualRead, virtualWrite, virtualTell};
    // libsndfile wants the format field zero when it opens a file for reading.
    info = SF_INFO{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &open);
    if (file == nullptr) {
        return open.failed ? RecordingFault::read_error : RecordingFault::unknown_format;
    }
    std::uint64_t given = 0;
    // With a rate or channel count out of range no frame is decoded and the result is 0; the
    // caller must look at `info` to tell this from an empty recording.
    if (info.channels > 0 && info.samplerate >= RECORDING_RATE_MIN &&
        info.samplerate <= RECORDING_RATE_MAX) {
        constexpr sf_count_t BLOCK = 4096;
        const auto channels = static_cast<std::size_t>(info.channels);
        std::vector<float> block(channels * BLOCK);
        std::vector<float> mixed(BLOCK);
        while (true) {
            const sf_count_t frames = sf_readf_float(file, block.data(), BLOCK);
            if (frames <= 0) {
                break;
            }
            for (sf_count_t frame = 0; frame < frames; ++frame) {
                double sum = 0.0;
                for (std::size_t channel = 0; channel < channels; ++channel) {
                    sum += block[static_cast<std::size_t>(frame) * channels + channel];
                }
                // The mix is the mean of the channels: 0.5 and -0.1 give 0.2. Decoded floats can
                // go past full scale, hence the clamp.
                mixed[static_cast<std::size_t>(frame)] =
                    static_cast<float>(std::clamp(sum / static_cast<double>(channels), -1.0, 1.0));
            }
            // Counted before `take` is asked, so the block at which it stops is included. The
            // limit is tested after each block, so the count passes RECORDING_SAMPLES_MAX by at
            // most 4096.
            given += static_cast<std::uint64_t>(frames);
            if (!take(std::span<const float>(mixed.data(), static_cast<std::size_t>(frames))) ||
                given > RECORDING_SAMPLES_MAX) {
                break;
            }
        }
    }
    sf_close(file);
    // A failure at any point spoils the whole decoding, even if blocks were already given to
    // `take`.
    if (open.failed) {
        return RecordingFault::read_error;
    }
    return given;
}

}  // namespace

std::string_view compressedFormats() {
    return "FLAC, Ogg Vorbis, Opus, MP3 and the other formats of libsndfile";
}

std::variant<Samples, RecordingFault> openCompressed(const RereadableBytes& file) {
    // The first decoding counts the frames: a compressed file's header may only estimate them.
    SF_INFO info{};
    const auto decoded = decode(file, info, [](std::span<const float>) { return true; });
    if (const auto* fault = std::get_if<RecordingFault>(&decoded)) {
        return *fault;
    }
    const auto* frames = std::get_if<std::uint64_t>(&decoded);
    // Tested before the count, since decode reports 0 frames for such a file.
    if (info.channels <= 0 || info.samplerate < RECORDING_RATE_MIN ||
        info.samplerate > RECORDING_RATE_MAX) {
        return RecordingFault::unsupported;
    }
    if (*frames > RECORDING_SAMPLES_MAX) {
        return RecordingFault::too_long;
    }
    Samples samples;
    samples.rate = info.samplerate;
    samples.count = *frames;
    // The file is captured by value, since the play is called after this function has returned. A
    // play fails if the decoding fails or finds another rate or channel count than the first; a
    // sink that stops early does not make it fail.
    samples.play = [file, expected = info](const SampleSink& sink) {
        SF_INFO again{};
        const auto given = decode(file, again, sink);
        return std::holds_alternative<std::uint64_t>(given) &&
               again.samplerate == expected.samplerate && again.channels == expected.channels;
    };
    return samples;
}

}  // namespace copyspeed
