#include "listen/recording_file.hpp"

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "command/file_access.hpp"
#include "listen/compressed_audio.hpp"

namespace copyspeed {
namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::ptrdiff_t readRetrying(int descriptor, char* data, std::size_t size) {
    while (true) {
        const std::ptrdiff_t count = readSome(descriptor, data, size);
        if (count >= 0 || errno != EINTR) {
            return count;
        }
    }
}

std::variant<Recording, RecordingFault, std::error_code> readFrom(int descriptor) {
    std::string head(12, '\0');
    std::size_t have = 0;
    while (have < head.size()) {
        const std::ptrdiff_t count =
            readRetrying(descriptor, head.data() + have, head.size() - have);
        if (count < 0) {
            return lastError();
        }
        if (count == 0) {
            break;
        }
        have += static_cast<std::size_t>(count);
    }
    head.resize(have);
    if (isWav(head)) {
        const ByteSource source = [descriptor](char* data, std::size_t size) {
            return readRetrying(descriptor, data, size);
        };
        auto recording = readWav(head, source);
        if (const auto* fault = std::get_if<RecordingFault>(&recording);
            fault != nullptr && *fault == RecordingFault::read_error) {
            return lastError();
        }
        if (auto* fault = std::get_if<RecordingFault>(&recording)) {
            return *fault;
        }
        return std::move(std::get<Recording>(recording));
    }
    if (compressedFormats().empty()) {
        return RecordingFault::unknown_format;
    }
    std::string bytes = head;
    std::string block(std::size_t{1} << 16, '\0');
    while (true) {
        const std::ptrdiff_t count = readRetrying(descriptor, block.data(), block.size());
        if (count < 0) {
            return lastError();
        }
        if (count == 0) {
            break;
        }
        if (bytes.size() + static_cast<std::size_t>(count) > COMPRESSED_BYTES_MAX) {
            return RecordingFault::too_long;
        }
        bytes.append(block.data(), static_cast<std::size_t>(count));
    }
    auto recording = readCompressed(bytes);
    if (auto* fault = std::get_if<RecordingFault>(&recording)) {
        return *fault;
    }
    return std::move(std::get<Recording>(recording));
}

}  // namespace

std::variant<Recording, RecordingFault, std::error_code> readRecordingFile(const std::string& name,
                                                                           int standard_input) {
    if (name == "-") {
        return readFrom(standard_input);
    }
    const OpenedFile file = openForReading(name);
    if (file.descriptor < 0) {
        return file.error;
    }
    auto recording = readFrom(file.descriptor);
    closeFile(file.descriptor);
    return recording;
}

}  // namespace copyspeed
