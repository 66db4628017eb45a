#include <fcntl.h>
#include <unistd.h>

#include "command/file_access.hpp"

namespace copyspeed {

// Bytes are bytes here already.
void useBinaryStandardStreams() {}

int openForReading(const std::string& name) {
    return ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
}

std::ptrdiff_t readSome(int descriptor, char* data, std::size_t size) {
    return ::read(descriptor, data, size);
}

void closeFile(int descriptor) {
    ::close(descriptor);
}

}  // namespace copyspeed
