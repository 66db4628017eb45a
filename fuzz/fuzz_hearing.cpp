// Input: a first byte choosing what is heard: marks (each from two bytes of length and two of the
// gap after it) read as Morse, or 16-bit samples at a rate drawn from the input, heard whole.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.hpp"
#include "hearing/hearing.hpp"
#include "hearing/morse_reading.hpp"

namespace copyspeed::fuzz {
namespace {

// The text's shape: characters and single blanks between them, none at either end.
void requireText(const std::string& text, std::int64_t characters) {
    require(text.empty() || (text.front() != ' ' && text.back() != ' '),
            "no blank starts or ends the text");
    require(text.find("  ") == std::string::npos, "a word gap is one blank");
    std::int64_t counted = 0;
    for (const char character : text) {
        counted += character != ' ' ? 1 : 0;
    }
    require(counted == characters, "the characters are counted as the text holds them");
}

void hear(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    if (input.ConsumeBool()) {
        std::vector<Mark> marks;
        double time = 0.0;
        while (input.remaining_bytes() >= 4) {
            const double length = 1 + input.ConsumeIntegral<std::uint16_t>();
            const double gap = 1 + input.ConsumeIntegral<std::uint16_t>();
            marks.push_back({time, time + length});
            time += length + gap;
        }
        const auto reading = readMorse(marks, 8000);
        if (reading) {
            requireText(reading->text, reading->characters);
            require(reading->units >= 4 + 4 * reading->characters, "units cover the characters");
        }
        return;
    }
    const auto rate = input.ConsumeIntegralInRange<std::int32_t>(8000, 48000);
    std::vector<float> samples;
    while (input.remaining_bytes() >= 2) {
        samples.push_back(static_cast<float>(input.ConsumeIntegral<std::int16_t>()) / 32768.0F);
    }
    const Hearing hearing = hearMorse(samples, rate);
    if (hearing.outcome == HearingOutcome::decoded) {
        std::int64_t characters = 0;
        for (const char character : hearing.text) {
            characters += character != ' ' ? 1 : 0;
        }
        requireText(hearing.text, characters);
        require(characters >= FEWEST_CHARACTERS, "a sending holds five characters");
    }
}

}  // namespace
}  // namespace copyspeed::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    copyspeed::fuzz::hear(data, size);
    return 0;
}
