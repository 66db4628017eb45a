#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

#include "command/file_access.hpp"

namespace copyspeed {

// Text mode would end a copy at its first 0x1A byte and write CR LF for every line feed.
void useBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

int openForReading(const std::string& name) {
    const int descriptor = _open(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    // A folder cannot be opened here at all, and says only "permission denied": the reason is
    // given as POSIX gives it.
    if (descriptor < 0 && errno == EACCES) {
        struct _stat64 status {};
        if (_stat64(name.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR) {
            errno = EISDIR;
        }
    }
    return descriptor;
}

std::ptrdiff_t readSome(int descriptor, char* data, std::size_t size) {
    const auto most =
        static_cast<unsigned int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
    return _read(descriptor, data, most);
}

void closeFile(int descriptor) {
    _close(descriptor);
}

}  // namespace copyspeed
