#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "sending/morse_samples.hpp"
#include "sending/sending_timeline.hpp"

namespace copyspeed {

// The bytes of a text's WAV file, the header and then the samples little-endian, a block at a
// time. The text's samples must fit the format (at most WAV_SAMPLE_LIMIT).
class WavStream {
  public:
    // The text must outlive this.
    WavStream(std::string_view text, const SendingOptions& options);

    [[nodiscard]] std::int64_t samples() const { return samples_.total(); }
    [[nodiscard]] std::int64_t size() const;
    // The next bytes, empty at the end; valid until the next call.
    std::span<const std::uint8_t> next();

  private:
    MorseSamples samples_;
    SendingOptions options_;
    bool header_written_ = false;
    std::vector<std::int16_t> block_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace copyspeed
