/*
 * Builds the header that goes ahead of mono 16-bit PCM samples. The fields are written in file
 * order, each call going on where the last one stopped, so the calls cannot be reordered. The
 * sample count must be known before any audio is written.
 */
#include "sending/wav_header.hpp"

#include <cstddef>
#include <string_view>

namespace copyspeed {
namespace {

class HeaderWriter {
  public:
    explicit HeaderWriter(std::array<std::uint8_t, WAV_HEADER_SIZE>& bytes) : bytes_(bytes) {}

    void tag(std::string_view four) {
        for (const char c : four) {
            bytes_.at(at_++) = static_cast<std::uint8_t>(c);
        }
    }
    void little(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) {
            // The lowest byte goes first: 48000 in 4 bytes becomes 128, 187, 0, 0. Bits beyond the
            // given size are dropped.
            bytes_.at(at_++) = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

  private:
    std::array<std::uint8_t, WAV_HEADER_SIZE>& bytes_;
    std::size_t at_ = 0;
};

}  // namespace

std::array<std::uint8_t, WAV_HEADER_SIZE> wavHeader(std::int64_t samples, std::int32_t rate) {
    constexpr std::uint64_t CHANNELS = 1;
    constexpr std::uint64_t BYTES_PER_SAMPLE = 2;
    constexpr std::uint64_t PCM = 1;
    const auto data_size = static_cast<std::uint64_t>(samples) * BYTES_PER_SAMPLE;
    const auto rate_value = static_cast<std::uint64_t>(rate);
    std::array<std::uint8_t, WAV_HEADER_SIZE> bytes{};
    HeaderWriter out(bytes);
    out.tag("RIFF");
    // This size leaves out the tag and the size field itself: 100 samples give 236 here and 200 in
    // the data field.
    out.little(36 + data_size, 4);
    out.tag("WAVE");
    out.tag("fmt ");
    out.little(16, 4);
    out.little(PCM, 2);
    out.little(CHANNELS, 2);
    out.little(rate_value, 4);
    out.little(rate_value * CHANNELS * BYTES_PER_SAMPLE, 4);
    out.little(CHANNELS * BYTES_PER_SAMPLE, 2);
    out.little(8 * BYTES_PER_SAMPLE, 2);
    out.tag("data");
    out.little(data_size, 4);
    return bytes;
}

}  // namespace copyspeed
