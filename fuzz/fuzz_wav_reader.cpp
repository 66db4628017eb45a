// Input: a file given to the WAV reader in pieces of the sizes the input draws, as a pipe gives
// them; and the same file opened to be heard in plays, which must give the same samples at each
// play, or the same refusal.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "listen/wav_reader.hpp"

namespace copyspeed::fuzz {
namespace {

// Reads one file by two routes and compares the outcomes. The first route hands readWav a head
// already taken from the file and a source for the rest; the second opens the whole file from
// memory and plays it twice. The piece and head sizes are drawn before the remaining bytes become
// the file. A recording from the first route is then the reference for each play, and a fault from
// the second must match the first route's.
void readPieces(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // At least 1, so that a count of 0 for a nonzero request can only mean the end of the file.
    const auto piece = input.ConsumeIntegralInRange<std::size_t>(1, 64);
    const auto head_size = input.ConsumeIntegralInRange<std::size_t>(0, 16);
    const std::string file = input.ConsumeRemainingBytesAsString();
    const std::string head = file.substr(0, std::min(head_size, file.size()));
    // The source goes on where the head stops, so no byte is given twice or skipped.
    std::size_t position = head.size();
    const ByteSource source = [&](char* out, std::size_t wanted) {
        // The least of the request, the piece and what is left: with 10 bytes left, a request for
        // 32 and a piece of 64 give 10, and the next call gives 0.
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
            // A NaN fails both comparisons, so this rejects it as well.
            require(sample >= -1.0F && sample <= 1.0F, "samples are within full scale");
        }
    } else {
        require(std::get<RecordingFault>(read) != RecordingFault::read_error,
                "a source that never fails gives no read error");
    }

    const auto opened = openWav(bytesInMemory(file));
    if (const auto* fault = std::get_if<RecordingFault>(&opened)) {
        require(std::holds_alternative<RecordingFault>(read) &&
                    std::get<RecordingFault>(read) == *fault,
                "a file refused in plays is refused in memory alike");
        return;
    }
    const auto& samples = std::get<Samples>(opened);
    require(samples.count <= file.size(), "a file holds no more samples than bytes");
    const auto* recording = std::get_if<Recording>(&read);
    // Length is the one permitted disagreement: readWav holds the samples and has a limit, while
    // plays hand them out in parts.
    require(recording != nullptr || std::get<RecordingFault>(read) == RecordingFault::too_long,
            "a file heard in plays is read in memory, unless too long to hold");
    // The second play shows that the first left the opened file able to start again from its
    // beginning.
    for (int play = 0; play < 2; ++play) {
        std::vector<float> played;
        require(samples.play([&](std::span<const float> part) {
            played.insert(played.end(), part.begin(), part.end());
            return true;
        }),
                "a file in memory plays");
        require(played.size() == samples.count, "a play gives the samples counted");
        // Without a recording, for a file too long to hold, only the count can be checked.
        if (recording != nullptr) {
            require(played == recording->samples, "a play gives the samples read in memory");
        }
    }
}

}  // namespace
}  // namespace copyspeed::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    copyspeed::fuzz::readPieces(data, size);
    return 0;
}
