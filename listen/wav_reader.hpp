#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <variant>
#include <vector>

namespace copyspeed {

// A recording as the hearing takes it: one channel (the file's channels mixed), full scale -1
// to 1.
struct Recording {
    std::vector<float> samples;
    std::int32_t rate = 0;
};

inline constexpr std::int32_t RECORDING_RATE_MIN = 8000;
inline constexpr std::int32_t RECORDING_RATE_MAX = 192000;
// The most samples a recording may hold: 4 bytes each in memory (128 MiB), some 11 minutes at
// 48000 a second, 70 at 8000. A longer one is refused before it is read, not read until memory
// runs out.
inline constexpr std::size_t RECORDING_SAMPLES_MAX = std::size_t{1} << 25;

enum class RecordingFault : std::uint8_t {
    unknown_format,  // no recording in a format that is read
    unsupported,     // a WAV file of an encoding, sample size or rate that is not read
    malformed,       // a WAV file whose chunks contradict themselves or end early
    too_long,        // more than RECORDING_SAMPLES_MAX samples
    read_error,      // the bytes could not be read (errno tells why)
};

// What a fault says after the file's name.
std::string_view faultMessage(RecordingFault fault);

// Fills up to `size` bytes: the count, 0 at the end, or -1 when the reading failed.
using ByteSource = std::function<std::ptrdiff_t(char* data, std::size_t size)>;

// A RIFF WAVE file's first 12 bytes: "RIFF", a size, "WAVE".
bool isWav(std::string_view head);

// Reads a WAV file: PCM of 8 (unsigned), 16, 24 or 32 bits, or IEEE float of 32 or 64 bits,
// plain or in WAVE_FORMAT_EXTENSIBLE; any number of channels, mixed by their mean; chunks other
// than "fmt " and "data" skipped. `head` holds the bytes already taken from the source. The data
// is read a block at a time, so memory holds only the mixed samples. A data chunk that ends early
// (a recorder that stopped) gives the whole frames it holds; a data size of 0 or 0xFFFFFFFF (a
// recording written to a pipe) runs to the end of the file.
std::variant<Recording, RecordingFault> readWav(std::string_view head, const ByteSource& source);

}  // namespace copyspeed
