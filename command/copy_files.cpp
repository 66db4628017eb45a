/*
 * Reads copies and lists of names from files or, for the name "-", from standard input. Several
 * copies can follow one another on standard input: a read from the descriptor may bring bytes past
 * the end of one copy, and these are kept for the next call, which must use them before it reads
 * again. Named files are opened and closed within a call and leave nothing behind. The calls share
 * one buffer, so they must not overlap.
 */
#include "command/copy_files.hpp"

#include <cerrno>
#include <cstddef>
#include <string_view>
#include <utility>

#include "command/file_access.hpp"

namespace copyspeed {
namespace {

constexpr std::size_t READ_SIZE = std::size_t{64} * 1024;

// Must be called right after the failed read, before another call can change errno.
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
    const OpenedFile file = openForReading(name);
    if (file.descriptor < 0) {
        return file.error;
    }
    // readFrom returns its error as a value, so the file is closed on success and failure alike,
    // and closing cannot alter the error.
    std::variant<CopyFile, std::error_code> copy = readFrom(file.descriptor, false, limit, join);
    closeFile(file.descriptor);
    return copy;
}

std::variant<std::vector<std::string>, std::error_code> CopyFiles::readNames(
    const std::string& name) {
    const bool standard_input = name == "-";
    int descriptor = standard_input_;
    if (!standard_input) {
        const OpenedFile file = openForReading(name);
        if (file.descriptor < 0) {
            return file.error;
        }
        descriptor = file.descriptor;
    }
    // Bytes left after an earlier copy come first in the list. The exchange empties the store, so
    // that they are not read twice.
    std::string bytes = standard_input ? std::exchange(leftover_, {}) : std::string();
    std::error_code error;
    for (;;) {
        const std::ptrdiff_t count = readSome(descriptor, buffer_.data(), buffer_.size());
        // A signal interrupted the read before it brought anything, so it is tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            error = lastError();
        }
        if (count <= 0) {
            break;
        }
        bytes.append(buffer_.data(), static_cast<std::size_t>(count));
    }
    if (!standard_input) {
        closeFile(descriptor);
    }
    // Names read before a failure are dropped, so a caller does not get a partial list.
    if (error) {
        return error;
    }
    std::vector<std::string> names;
    std::size_t start = 0;
    // "a\r\n\nb" gives "a" and "b": the CR is cut off, the empty line is skipped, and the last
    // line needs no line feed.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        std::string_view line(bytes.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            names.emplace_back(line);
        }
        start = end + 1;
    }
    return names;
}

std::variant<CopyFile, std::error_code> CopyFiles::readFrom(int descriptor, bool standard_input,
                                                            std::size_t limit, LineJoin join) {
    CopyFileReader reader(limit, join);
    Sha256 contents;
    if (standard_input) {
        // The kept bytes may settle the copy by themselves, and then the descriptor is not read,
        // which could otherwise wait for input.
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
            // Standard input's digest covers this copy's bytes alone, as the rest belongs to the
            // next one; a named file's covers the whole file.
            contents.update(standard_input ? bytes.substr(0, taken) : bytes);
        }
        // An unsettled reader has taken all the bytes, so there is a rest to keep only once it is
        // settled. The store is empty by then, and assigning loses nothing.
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
