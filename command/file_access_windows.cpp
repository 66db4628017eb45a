#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <array>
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

// A console, not any character device: NUL is one too, and takes the bytes. Only a console's
// handle has a console mode.
bool isTerminal(int descriptor) {
    constexpr std::array<DWORD, 3> STANDARD_HANDLES = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE,
                                                       STD_ERROR_HANDLE};
    if (descriptor < 0 || descriptor >= static_cast<int>(STANDARD_HANDLES.size())) {
        return _isatty(descriptor) != 0;
    }
    HANDLE handle = GetStdHandle(STANDARD_HANDLES.at(static_cast<std::size_t>(descriptor)));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr &&
           GetConsoleMode(handle, &mode) != 0;
}

// Windows has no SIGPIPE: a write to a pipe whose reader has gone fails already.
void reportBrokenPipes() {}

int createForWriting(const std::string& name) {
    return _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
}

std::ptrdiff_t writeSome(int descriptor, const char* data, std::size_t size) {
    const auto most =
        static_cast<unsigned int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
    return _write(descriptor, data, most);
}

bool closeWritten(int descriptor) {
    return _close(descriptor) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
        return true;
    }
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

void removeFile(const std::string& name) {
    _unlink(name.c_str());
}

unsigned long processNumber() {
    return static_cast<unsigned long>(_getpid());
}

}  // namespace copyspeed
