// Input: a copyspeed-send command line (arguments drawn from the option names and from the
// input's bytes), then the bytes of the text.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "command/copy_file.hpp"
#include "copy/morse_code.hpp"
#include "fuzz/fuzz_check.hpp"
#include "send/send_options.hpp"
#include "send/send_plan.hpp"
#include "send/send_text.hpp"
#include "sending/morse_samples.hpp"
#include "sending/sending_timeline.hpp"
#include "sending/wav_header.hpp"
#include "sending/wav_stream.hpp"
#include "speed/measurement_settings.hpp"
#include "speed/timeline.hpp"

namespace copyspeed::fuzz {
namespace {

// Turns the input into arguments, parses them as a command line and carries an accepted one
// through planning to the finished samples, checking each stage against the next. A usage error or
// a refused plan ends the run early, but must explain itself. The arguments are drawn first and
// the text is whatever bytes remain, so one input settles both. Options are checked before the
// plan is made, and the plan's length before samples are generated, since each later check relies
// on the earlier ones.
constexpr std::size_t MAX_ARGUMENTS = 10;
// Whole files up to this many samples; the start of longer ones.
constexpr std::int64_t WHOLE_FILE_SAMPLES = std::int64_t{1} << 20;
// Kept below WHOLE_FILE_SAMPLES, so that a text too long to check whole still fills this block:
// 65,536 samples out of more than 1,048,576.
constexpr std::size_t FIRST_SAMPLES = std::size_t{1} << 16;

// Draws one argument: 0 gives an option name or a prefix of one, 1 a fixed short word, and 2 or 3
// free text, which thus has two of the four values.
std::string argument(FuzzedDataProvider& input) {
    std::string text;
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const SendOption& option = SEND_OPTIONS.at(
                input.ConsumeIntegralInRange<std::size_t>(0, SEND_OPTIONS.size() - 1));
            // The shortest prefix is two characters, so each option name must have at least two
            // for the range to be valid.
            const auto length = input.ConsumeIntegralInRange<std::size_t>(2, option.name.size());
            text = option.name.substr(0, length);
            // The value after the equals sign may come out empty.
            if (input.ConsumeBool()) {
                text += '=';
                text += input.ConsumeRandomLengthString(12);
            }
            break;
        }
        case 1:
            text = input.PickValueInArray<std::string_view>({"-", "--", "-h", "-o", "-x"});
            break;
        default:
            text = input.ConsumeRandomLengthString(16);
            break;
    }
    // A command-line argument ends at its first NUL, so the text is cut there; without one, find
    // gives npos and the size stays as it is.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

void checkOptions(const SendCommand& command) {
    const SendingOptions& options = command.sending;
    require(options.speed >= KEYER_SPEED_MIN && options.speed <= KEYER_SPEED_MAX, "speed range");
    require(options.farnsworth >= KEYER_SPEED_MIN && options.farnsworth <= options.speed,
            "farnsworth range");
    // Equal speeds must leave the flag false: 20 and 20 give false, 20 with a farnsworth of 15
    // gives true.
    require(command.farnsworth == (options.farnsworth < options.speed), "farnsworth given");
    require(options.tone >= TONE_MIN && options.tone <= TONE_MAX, "tone range");
    // A sampled tone must stay under half the rate, or it would sound at another pitch.
    require(2 * options.tone < options.rate, "tone below half the rate");
    require(options.rise >= 0 && options.rise <= RISE_MAX, "rise range");
    require(options.rate >= RATE_MIN && options.rate <= RATE_MAX, "rate range");
}

void checkSamples(const SendCommand& command, const std::string& text) {
    const SendingOptions& options = command.sending;
    // The expected count comes from the end of the timeline, independently of the generators
    // checked against it below.
    const std::int64_t total = sampleAt(textTimeline(text).back(), options);
    if (total > WHOLE_FILE_SAMPLES) {
        MorseSamples samples(text, options);
        require(samples.total() == total, "the samples' count");
        std::vector<std::int16_t> first(FIRST_SAMPLES);
        require(samples.read(first) == first.size(), "a long text's first block");
        require(std::all_of(first.begin(), first.end(),
                            [](std::int16_t v) { return std::abs(v) <= TONE_AMPLITUDE; }),
                "amplitude");
        return;
    }
    WavStream stream(text, options);
    std::vector<std::uint8_t> bytes;
    // An empty block marks the end of the stream.
    for (auto block = stream.next(); !block.empty(); block = stream.next()) {
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    // Two bytes a sample after the header: 1,000 samples make 2,044 bytes. This comes before the
    // header comparison, which reads from bytes with no bound of its own.
    require(static_cast<std::int64_t>(bytes.size()) == 44 + (2 * total), "the file's size");
    const auto header = wavHeader(total, options.rate);
    require(std::equal(header.begin(), header.end(), bytes.begin()), "the header");
    for (std::size_t i = WAV_HEADER_SIZE; i + 1 < bytes.size(); i += 2) {
        // The low byte comes first: 0x34, 0x12 is 0x1234, and 0xFF, 0xFF becomes -1 through the
        // cast.
        const auto value = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8U));
        require(std::abs(value) <= TONE_AMPLITUDE, "amplitude");
    }
    // The closing 7 units are silence: at least the last sample of the file.
    require(total == 0 || (bytes[bytes.size() - 2] == 0 && bytes.back() == 0), "silent end");
}

void run(FuzzedDataProvider& input) {
    std::vector<std::string> words(input.ConsumeIntegralInRange<std::size_t>(0, MAX_ARGUMENTS));
    for (std::string& word : words) {
        word = argument(input);
    }
    // These views point into words, which must not change while they are in use.
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    const SendCommand command = parseSendCommandLine(arguments);
    if (command.action == SendCommand::Action::usage_error) {
        require(!command.error.empty(), "a usage error says why");
        return;
    }
    if (command.action != SendCommand::Action::send) {
        return;
    }
    checkOptions(command);
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const CopyFile file = readCopyFile(bytes, SEND_TEXT_LIMIT, LineJoin::blank);
    const SendPlan plan = planSending(command, file);
    if (plan.status != EXIT_SENT) {
        require(!plan.message.empty() || !plan.check_lines.empty(), "a refusal says why");
        return;
    }
    require(plan.text == file.copy, "the text sent is the text read");
    require(std::all_of(plan.text.begin(), plan.text.end(), isLegalCharacter), "legal text");
    require(plan.text.find_first_not_of(BLANK) != std::string::npos, "something to send");
    // Checked before checkSamples, which generates the audio.
    require(sampleAt(textTimeline(plan.text).back(), command.sending) <= WAV_SAMPLE_LIMIT,
            "within the format");
    checkSamples(command, plan.text);
}

}  // namespace
}  // namespace copyspeed::fuzz

// Returns 0 for refused command lines too, so libFuzzer may keep them in its corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    copyspeed::fuzz::run(input);
    return 0;
}
