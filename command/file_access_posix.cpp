#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "command/file_access.hpp"
#include "command/file_kinds.hpp"

namespace copyspeed {
namespace {

// A folder is left to the read, which says EISDIR.
bool readable(mode_t mode) {
    return S_ISREG(mode) || S_ISFIFO(mode) || S_ISDIR(mode);
}

}  // namespace

// Bytes are bytes here already.
void useBinaryStandardStreams() {}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

OpenedFile openForReading(const std::string& name) {
    // Looked at before it is opened, as opening a device (a serial line, a tape) may wait; and
    // again once opened, in case the name was changed in between.
    struct stat status {};
    if (::stat(name.c_str(), &status) == 0 && !readable(status.st_mode)) {
        return {-1, notAFileError()};
    }
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return {-1, {errno, std::generic_category()}};
    }
    if (::fstat(descriptor, &status) == 0 && !readable(status.st_mode)) {
        ::close(descriptor);
        return {-1, notAFileError()};
    }
    return {descriptor, {}};
}

std::ptrdiff_t readSome(int descriptor, char* data, std::size_t size) {
    return ::read(descriptor, data, size);
}

void closeFile(int descriptor) {
    ::close(descriptor);
}

}  // namespace copyspeed
