#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <variant>
#include <vector>

#include "hearing/samples.hpp"

namespace copyspeed {

// A recording held in memory: one channel (the file's channels mixed), full scale -1 to 1.
struct Recording {
    std::vector<float> samples;
    std::int32_t rate = 0;
};

inline constexpr std::int32_t RECORDING_RATE_MIN = 8000;
inline constexpr std::int32_t RECORDING_RATE_MAX = 192000;
// The most samples a recording held in memory may have: 4 bytes each (128 MiB), some 11 minutes
// at 48000 a second. A longer one is refused before it is read, not read until memory runs out;
// a file is heard in plays instead (openWav), with no such bound.
inline constexpr std::uint64_t RECORDING_HELD_MAX = std::uint64_t{1} << 25;
// The most samples a recording heard in plays may have: the most a WAV file's data can hold
// (some 24 hours at 48000 a second), and the bound for the other formats, whose marks alone
// would otherwise fill memory.
inline constexpr std::uint64_t RECORDING_SAMPLES_MAX = std::uint64_t{1} << 32;

enum class RecordingFault : std::uint8_t {
    unknown_format,  // no recording in a format that is read
    unsupported,     // a WAV file of an encoding, sample size or rate that is not read
    malformed,       // a WAV file whose chunks contradict themselves or end early
    too_long,        // more than RECORDING_HELD_MAX samples held, or RECORDING_SAMPLES_MAX heard
    read_error,      // the bytes could not be read (errno tells why)
};

// What a fault says after the file's name.
std::string_view faultMessage(RecordingFault fault);

// Fills up to `size` bytes: the count, 0 at the end, or -1 when the reading failed.
using ByteSource = std::function<std::ptrdiff_t(char* data, std::size_t size)>;

// A file's bytes, read again from any place: `seek` goes to the byte at that offset from the
// file's start (false when it cannot), `read` reads on from there; the file holds `size` bytes.
struct RereadableBytes {
    std::function<bool(std::uint64_t offset)> seek;
    ByteSource read;
    std::uint64_t size = 0;
};

// A recording held in memory, played from there.
Samples heldSamples(Recording recording);

// Bytes in memory (which must outlive the result), read as a file.
RereadableBytes bytesInMemory(std::string_view bytes);

// A RIFF WAVE file's first 12 bytes: "RIFF", a size, "WAVE".
bool isWav(std::string_view head);

// Reads a WAV file: PCM of 8 (unsigned), 16, 24 or 32 bits, or IEEE float of 32 or 64 bits,
// plain or in WAVE_FORMAT_EXTENSIBLE; any number of channels, mixed by their mean; chunks other
// than "fmt " and "data" skipped. `head` holds the bytes already taken from the source. The data
// is read a block at a time, so memory holds only the mixed samples. A data chunk that ends early
// (a recorder that stopped) gives the whole frames it holds; a data size of 0 or 0xFFFFFFFF (a
// recording written to a pipe) runs to the end of the file.
std::variant<Recording, RecordingFault> readWav(std::string_view head, const ByteSource& source);

// The same WAV file opened to be heard in plays: its chunks read once, its samples counted from
// them and the file's size, and at each play its chunks read again (a play of a file whose chunks
// changed fails) and its data decoded a block at a time.
std::variant<Samples, RecordingFault> openWav(const RereadableBytes& file);

}  // namespace copyspeed
