#pragma once

#include <array>
#include <cstdint>

namespace copyspeed {

inline constexpr std::size_t WAV_HEADER_SIZE = 44;
// The RIFF size field, 36 + 2N, is 32 bits: the most samples a file can hold.
inline constexpr std::int64_t WAV_SAMPLE_LIMIT = (std::int64_t{0xFFFFFFFF} - 36) / 2;

// The canonical header of a PCM 16-bit mono WAV file of `samples` samples at `rate` a second:
// "RIFF", 36 + 2N, "WAVE", a 16-byte "fmt " chunk, "data", 2N, little-endian. `samples` at most
// WAV_SAMPLE_LIMIT.
std::array<std::uint8_t, WAV_HEADER_SIZE> wavHeader(std::int64_t samples, std::int32_t rate);

}  // namespace copyspeed
