// The score page's way into copyspeed-listen: the same command line and the same run, with the
// recording handed over from JavaScript instead of read from a file: a WAV file's bytes read a
// chunk at a time through the program's own WAV reader, heard in plays from the file as the
// command line hears it, or samples that the browser decoded, held in memory.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "listen/listen_options.hpp"
#include "listen/listen_run.hpp"
#include "listen/wav_reader.hpp"

namespace {

using emscripten::val;

constexpr std::string_view PROGRAM = "copyspeed-listen";
constexpr std::size_t WAV_HEAD_BYTES = 12;

// The file of `chunk_at(offset)` (the bytes from `offset` as a Uint8Array, empty at the end, or
// null when the file cannot be read) read from any place, as the WAV reader reads a file.
class ChunkFile {
  public:
    explicit ChunkFile(val chunk_at) : chunk_at_(std::move(chunk_at)) {}

    void seek(double offset) {
        chunk_.clear();
        used_ = 0;
        next_ = offset;
    }

    std::ptrdiff_t read(char* data, std::size_t size) {
        if (used_ == chunk_.size()) {
            const val next = chunk_at_(next_);
            if (next.isNull()) {
                return -1;
            }
            chunk_ = next.as<std::string>();
            used_ = 0;
            next_ += static_cast<double>(chunk_.size());
        }
        const std::size_t taken = std::min(size, chunk_.size() - used_);
        std::memcpy(data, chunk_.data() + used_, taken);
        used_ += taken;
        return static_cast<std::ptrdiff_t>(taken);
    }

  private:
    val chunk_at_;
    std::string chunk_;
    std::size_t used_ = 0;
    double next_ = 0;
};

// A WAV file of `size` bytes heard in plays as the command line hears one; any other is in no
// format this build reads.
copyspeed::RecordingRead readChunks(const val& chunk_at, std::uint64_t size) {
    const auto chunks = std::make_shared<ChunkFile>(chunk_at);
    const copyspeed::RereadableBytes file{
        [chunks](std::uint64_t offset) {
            chunks->seek(static_cast<double>(offset));
            return true;
        },
        [chunks](char* data, std::size_t wanted) { return chunks->read(data, wanted); }, size};
    std::string head(WAV_HEAD_BYTES, '\0');
    std::size_t have = 0;
    while (have < head.size()) {
        const std::ptrdiff_t count = file.read(head.data() + have, head.size() - have);
        if (count < 0) {
            return std::make_error_code(std::errc::io_error);
        }
        if (count == 0) {
            break;
        }
        have += static_cast<std::size_t>(count);
    }
    head.resize(have);
    if (!copyspeed::isWav(head)) {
        return copyspeed::RecordingFault::unknown_format;
    }
    auto opened = copyspeed::openWav(file);
    if (const auto* fault = std::get_if<copyspeed::RecordingFault>(&opened)) {
        if (*fault == copyspeed::RecordingFault::read_error) {
            return std::make_error_code(std::errc::io_error);
        }
        return *fault;
    }
    return std::move(std::get<copyspeed::Samples>(opened));
}

// Samples of one channel (a Float32Array) at `rate`, held to the command line's limits.
copyspeed::RecordingRead readSamples(const val& samples, std::int32_t rate) {
    const auto count = samples["length"].as<std::size_t>();
    if (count > copyspeed::RECORDING_HELD_MAX) {
        return copyspeed::RecordingFault::too_long;
    }
    if (rate < copyspeed::RECORDING_RATE_MIN || rate > copyspeed::RECORDING_RATE_MAX) {
        return copyspeed::RecordingFault::unsupported;
    }
    copyspeed::Recording recording;
    recording.rate = rate;
    recording.samples.resize(count);
    val(emscripten::typed_memory_view(count, recording.samples.data())).call<void>("set", samples);
    return copyspeed::heldSamples(std::move(recording));
}

copyspeed::RecordingRead readSource(const val& source) {
    if (source.hasOwnProperty("chunkAt")) {
        return readChunks(source["chunkAt"],
                          static_cast<std::uint64_t>(source["size"].as<double>()));
    }
    if (source.hasOwnProperty("samples")) {
        return readSamples(source["samples"], source["rate"].as<std::int32_t>());
    }
    return source["tooLong"].as<bool>() ? copyspeed::RecordingFault::too_long
                                        : copyspeed::RecordingFault::unknown_format;
}

// What `copyspeed-listen --format json ARGUMENTS... -- NAME` says of the recording `source`:
// {chunkAt, size} (see ChunkFile), {samples, rate} (one channel), or {tooLong}: a file too long to
// decode (true) or one the browser could not decode (false). The answer: {output, status,
// complaint, speed} (the JSON line, the exit status, what it says on standard error or "", and
// the speed setting as read, or null), or {refused}: the message of a refused command line.
val listenTo(const val& arguments, const std::string& name, const val& source) {
    std::vector<std::string> words = emscripten::vecFromJSArray<std::string>(arguments);
    words.insert(words.end(), {"--format=json", "--", name});
    const copyspeed::ListenCommand command = copyspeed::parseListenCommandLine(
        std::vector<std::string_view>(words.begin(), words.end()));
    val answer = val::object();
    if (command.action != copyspeed::ListenCommand::Action::listen) {
        answer.set("refused", std::string(PROGRAM) + ": " +
                                  (command.action == copyspeed::ListenCommand::Action::usage_error
                                       ? command.error
                                       : "no recording to hear with --help or --version"));
        return answer;
    }
    std::string output;
    std::string complaint;
    const int status = copyspeed::listenPile(
        command.options, [&source](const std::string&) { return readSource(source); },
        [&output](std::string_view text) { output += text; },
        [&complaint](std::string_view message) {
            complaint = std::string(PROGRAM) + ": " + std::string(message);
        });
    answer.set("output", output);
    answer.set("status", status);
    answer.set("complaint", complaint);
    answer.set("speed", command.options.speed ? val(*command.options.speed) : val::null());
    return answer;
}

// Whether the file's first bytes (a Uint8Array) are a WAV file's.
bool startsAsWav(const val& head) {
    return copyspeed::isWav(head.as<std::string>());
}

}  // namespace

EMSCRIPTEN_BINDINGS(copyspeed_listen) {
    emscripten::function("listenTo", &listenTo);
    emscripten::function("startsAsWav", &startsAsWav);
}
