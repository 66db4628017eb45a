/*
 * Produces a WAV file piece by piece: the first call of next gives the header, later ones blocks
 * of up to 32768 samples, and an empty span once read gives 0. Header and blocks share bytes_, so
 * each call overwrites the span before.
 */
#include "sending/wav_stream.hpp"

#include <algorithm>

#include "sending/wav_header.hpp"

namespace copyspeed {
namespace {

constexpr std::size_t BLOCK_SAMPLES = std::size_t{32} * 1024;

}  // namespace

WavStream::WavStream(std::string_view text, const SendingOptions& options)
    : samples_(text, options),
      options_(options),
      block_(BLOCK_SAMPLES),
      bytes_(2 * BLOCK_SAMPLES) {}

std::int64_t WavStream::size() const {
    return static_cast<std::int64_t>(WAV_HEADER_SIZE) + (2 * samples_.total());
}

std::span<const std::uint8_t> WavStream::next() {
    if (!header_written_) {
        header_written_ = true;
        const auto header = wavHeader(samples_.total(), options_.rate);
        std::copy(header.begin(), header.end(), bytes_.begin());
        return {bytes_.data(), header.size()};
    }
    const std::size_t count = samples_.read(block_);
    for (std::size_t i = 0; i < count; ++i) {
        // Unsigned first, so the shift brings in no sign bits: -2 becomes 0xFFFE, stored as FE,
        // FF.
        const auto bits = static_cast<std::uint16_t>(block_[i]);
        bytes_[2 * i] = static_cast<std::uint8_t>(bits & 0xFFU);
        bytes_[(2 * i) + 1] = static_cast<std::uint8_t>(bits >> 8U);
    }
    return {bytes_.data(), 2 * count};
}

}  // namespace copyspeed
