#include "command/copy_files.hpp"

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "command/file_access.hpp"

namespace copyspeed {
namespace {

constexpr std::size_t READ_SIZE = std::size_t{64} * 1024;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

}  // namespace

CopyFiles::CopyFiles(int standard_input, bool digests)
    : standard_input_(standard_input), digests_(digests), buffer_(READ_SIZE) {}

std::variant<CopyFile, std::error_code> CopyFiles::read(const std::string& name, std::size_t limit,
                                                        LineJoin join) {
    if (name == "-") {
        return readFrom(standard_input_, true, limit, join);
    }
    const int descriptor = openForReading(name);
    if (descriptor < 0) {
        return lastError();
    }
    std::variant<CopyFile, std::error_code> copy = readFrom(descriptor, false, limit, join);
    closeFile(descriptor);
    return copy;
}

std::variant<CopyFile, std::error_code> CopyFiles::readFrom(int descriptor, bool standard_input,
                                                            std::size_t limit, LineJoin join) {
    CopyFileReader reader(limit, join);
    Sha256 contents;
    if (standard_input) {
        const std::size_t taken = reader.feed(leftover_);
        if (digests_) {
            contents.update(std::string_view(leftover_).substr(0, taken));
        }
        leftover_.erase(0, taken);
    }
    // A named file's digest needs the bytes after its copy too.
    while (!reader.settled() || (digests_ && !standard_input)) {
        const std::ptrdiff_t count = readSome(descriptor, buffer_.data(), buffer_.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        if (count == 0) {
            break;
        }
        const std::string_view bytes(buffer_.data(), static_cast<std::size_t>(count));
        const std::size_t taken = reader.feed(bytes);
        if (digests_) {
            contents.update(standard_input ? bytes.substr(0, taken) : bytes);
        }
        if (standard_input && reader.settled()) {
            leftover_.assign(bytes.substr(taken));
        }
    }
    CopyFile file = reader.finish();
    if (digests_) {
        file.digest = contents.finish();
    }
    return file;
}

}  // namespace copyspeed
