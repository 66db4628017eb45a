/*
 * Reads one copy at a time, passing blocks of bytes to a CopyFileReader until it is settled or the
 * input ends. The block buffer is shared by successive reads, while the reader is new for each
 * copy. Only standard input carries bytes over from one copy to the next.
 */
#include "command/file_input.hpp"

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

CopyFiles::CopyFiles(int standard_input) : standard_input_(standard_input), buffer_(READ_SIZE) {}

std::variant<CopyFile, std::error_code> CopyFiles::read(const std::string& name,
                                                        std::size_t limit) {
    if (name == "-") {
        return readFrom(standard_input_, true, limit);
    }
    const int descriptor = openForReading(name);
    if (descriptor < 0) {
        return lastError();
    }
    std::variant<CopyFile, std::error_code> copy = readFrom(descriptor, false, limit);
    closeFile(descriptor);
    return copy;
}

std::variant<CopyFile, std::error_code> CopyFiles::readFrom(int descriptor, bool standard_input,
                                                            std::size_t limit) {
    CopyFileReader reader(limit);
    if (standard_input) {
        // The bytes kept from the last copy come first, and those the reader takes are dropped. If
        // they settle the copy, the descriptor is not read, so a terminal or pipe is not waited
        // on.
        leftover_.erase(0, reader.feed(leftover_));
    }
    while (!reader.settled()) {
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
        if (standard_input && reader.settled()) {
            // A pipe cannot give these bytes again, so without this the next copy would lose its
            // start.
            leftover_.assign(bytes.substr(taken));
        }
    }
    return reader.finish();
}

}  // namespace copyspeed
