/*
 * Opens a recording so that it can be played many times, whatever it comes from. A file with a
 * place to return to is used directly; any other input is first copied by spooled to a temporary
 * file. openFrom then looks at the first bytes to choose a reader and passes it seek and read
 * functions. These share ownership of the descriptor, which therefore stays open as long as a play
 * may need it.
 */
#include "listen/recording_file.hpp"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "command/file_access.hpp"
#include "listen/compressed_audio.hpp"

namespace copyspeed {
namespace {

// Must be called right after the failing call, before another one can change errno.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::ptrdiff_t readRetrying(int descriptor, char* data, std::size_t size) {
    while (true) {
        const std::ptrdiff_t count = readSome(descriptor, data, size);
        // A read broken off by a signal is no failure and is tried again.
        if (count >= 0 || errno != EINTR) {
            return count;
        }
    }
}

// A descriptor closed once the last play that may use it has gone.
struct Descriptor {
    int value = -1;
    // False for standard input, which the caller opened and which stays open.
    bool owned = false;
    Descriptor(int descriptor, bool close) : value(descriptor), owned(close) {}
    // A copy would close the same descriptor a second time.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (owned) {
            closeFile(value);
        }
    }
};

struct Spool {
    int descriptor = -1;
    std::uint64_t size = 0;
};

// A pipe's bytes copied to a temporary file: its descriptor and size (counted here, as node's
// file system cannot look at a file removed while open), or why not.
std::variant<Spool, std::error_code> spooled(int descriptor) {
    const int spool = createTemporaryFile();
    if (spool < 0) {
        return lastError();
    }
    std::array<char, std::size_t{1} << 16> block{};
    std::uint64_t size = 0;
    while (true) {
        const std::ptrdiff_t count = readRetrying(descriptor, block.data(), block.size());
        if (count < 0) {
            // Taken before closeFile, which may set errno itself.
            const auto error = lastError();
            closeFile(spool);
            return error;
        }
        if (count == 0) {
            return Spool{spool, size};
        }
        size += static_cast<std::uint64_t>(count);
        // A write may take only part of the block: of 65536 bytes the first may take 40000, and
        // the next then starts there with the other 25536.
        for (std::ptrdiff_t written = 0; written < count;) {
            const std::ptrdiff_t part =
                writeSome(spool, block.data() + written, static_cast<std::size_t>(count - written));
            if (part < 0 && errno == EINTR) {
                continue;
            }
            if (part <= 0) {
                const auto error = lastError();
                closeFile(spool);
                return error;
            }
            written += part;
        }
    }
}

std::variant<Samples, RecordingFault, std::error_code> openFrom(
    const std::shared_ptr<Descriptor>& file, const FilePlace& place) {
    const int descriptor = file->value;
    // Offsets count from where the input stood when it was opened: at place 200 of a file of 1000
    // bytes, seek(0) goes to 200 and the size is 800. A place at or past the end gives size 0.
    const RereadableBytes bytes{
        [file, start = place.place](std::uint64_t offset) {
            return seekFile(file->value, start + offset);
        },
        [file](char* data, std::size_t size) { return readRetrying(file->value, data, size); },
        place.size > place.place ? place.size - place.place : 0};
    // Twelve bytes reach through the RIFF tag, the length and the WAVE tag that open a WAV file.
    std::array<char, 12> head{};
    std::size_t have = 0;
    if (!bytes.seek(0)) {
        return lastError();
    }
    while (have < head.size()) {
        const std::ptrdiff_t count =
            readRetrying(descriptor, head.data() + have, head.size() - have);
        if (count < 0) {
            return lastError();
        }
        // A file shorter than that is no error here; isWav gets just the bytes there are.
        if (count == 0) {
            break;
        }
        have += static_cast<std::size_t>(count);
    }
    const bool wav = isWav(std::string_view(head.data(), have));
    // With WAV as the only format of the build, the answer is known without a second reader.
    if (!wav && compressedFormats().empty()) {
        return RecordingFault::unknown_format;
    }
    auto opened = wav ? openWav(bytes) : openCompressed(bytes);
    if (const auto* fault = std::get_if<RecordingFault>(&opened)) {
        if (*fault == RecordingFault::read_error) {
            return lastError();
        }
        return *fault;
    }
    return std::move(std::get<Samples>(opened));
}

}  // namespace

std::variant<Samples, RecordingFault, std::error_code> openRecordingFile(const std::string& name,
                                                                         int standard_input) {
    std::shared_ptr<Descriptor> file;
    if (name == "-") {
        file = std::make_shared<Descriptor>(standard_input, false);
    } else {
        const OpenedFile opened = openForReading(name);
        if (opened.descriptor < 0) {
            return opened.error;
        }
        file = std::make_shared<Descriptor>(opened.descriptor, true);
    }
    // No place means that the input cannot be read again from its start, so it is copied first.
    if (const auto place = filePlace(file->value)) {
        return openFrom(file, *place);
    }
    auto spool = spooled(file->value);
    if (const auto* error = std::get_if<std::error_code>(&spool)) {
        return *error;
    }
    const Spool& copied = std::get<Spool>(spool);
    // The copy begins at 0 and has an owner of its own. Its descriptor stands at the end after the
    // writing, which does no harm since openFrom seeks before it reads.
    return openFrom(std::make_shared<Descriptor>(copied.descriptor, true), {0, copied.size});
}

}  // namespace copyspeed
