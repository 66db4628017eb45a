// Input: a file given to the WAV reader in pieces of the sizes the input draws, as a pipe gives
// them.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "fuzz/fuzz_check.hpp"
#include "listen/wav_reader.hpp"

namespace copyspeed::fuzz {
namespace {

void readPieces(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto piece = input.ConsumeIntegralInRange<std::size_t>(1, 64);
    const auto head_size = input.ConsumeIntegralInRange<std::size_t>(0, 16);
    const std::string file = input.ConsumeRemainingBytesAsString();
    const std::string head = file.substr(0, std::min(head_size, file.size()));
    std::size_t position = head.size();
    const ByteSource source = [&](char* out, std::size_t wanted) {
        const std::size_t count = std::min({wanted, piece, file.size() - position});
        std::copy_n(file.data() + position, count, out);
        position += count;
        return static_cast<std::ptrdiff_t>(count);
    };
    const auto read = readWav(head, source);
    require(position <= file.size(), "the reader reads no byte past the end");
    if (const auto* recording = std::get_if<Recording>(&read)) {
        require(recording->rate >= RECORDING_RATE_MIN && recording->rate <= RECORDING_RATE_MAX,
                "a recording's rate is one that is read");
        require(recording->samples.size() <= RECORDING_HELD_MAX, "a recording is bounded");
        for (const float sample : recording->samples) {
            require(sample >= -1.0F && sample <= 1.0F, "samples are within full scale");
        }
    } else {
        require(std::get<RecordingFault>(read) != RecordingFault::read_error,
                "a source that never fails gives no read error");
    }
}

}  // namespace
}  // namespace copyspeed::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    copyspeed::fuzz::readPieces(data, size);
    return 0;
}
