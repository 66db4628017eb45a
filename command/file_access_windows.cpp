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
#include "command/file_kinds.hpp"

// The C runtime's own reading of the UTF-16 command line, wildcards expanded (msvcrt.dll).
struct CrtStartupInfo {
    int new_mode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment,  // NOLINT
                              int expand_wildcards, CrtStartupInfo* startup);

namespace copyspeed {
namespace {

std::wstring wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), length);
    return out;
}

std::string utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return {};
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    out.pop_back();  // the terminating NUL
    return out;
}

}  // namespace

// Text mode would end a copy at its first 0x1A byte and write CR LF for every line feed.
void useBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** arguments = nullptr;
    wchar_t** environment = nullptr;
    CrtStartupInfo startup{0};
    if (__wgetmainargs(&count, &arguments, &environment, 1, &startup) != 0 ||
        arguments == nullptr) {
        return {argv + 1, argv + argc};
    }
    std::vector<std::string> out;
    for (int i = 1; i < count; ++i) {
        out.push_back(utf8(arguments[i]));
    }
    return out;
}

OpenedFile openForReading(const std::string& name) {
    // Opening AUX or COM1 waits on the line, and NUL reads as empty: refused by name first.
    if (isWindowsDeviceName(name)) {
        return {-1, notAFileError()};
    }
    const std::wstring path = wide(name);
    const int descriptor = _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor < 0) {
        // A folder cannot be opened here at all, and says only "permission denied": the reason
        // is given as POSIX gives it.
        if (errno == EACCES) {
            struct _stat64 status {};
            if (_wstat64(path.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR) {
                errno = EISDIR;
            }
        }
        // A wildcard that the command line's expansion matched to nothing stays in the name,
        // which Windows then calls invalid: for the user, no such file.
        if (errno == EINVAL && name.find_first_of("*?") != std::string::npos) {
            errno = ENOENT;
        }
        return {-1, {errno, std::generic_category()}};
    }
    // Whatever the name, what was opened must be a file on a disk or a pipe.
    struct _stat64 status {};
    const int kind = _fstat64(descriptor, &status) == 0 ? (status.st_mode & _S_IFMT) : 0;
    if (kind != _S_IFREG && kind != _S_IFIFO) {
        _close(descriptor);
        return {-1, notAFileError()};
    }
    return {descriptor, {}};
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
std::optional<FilePlace> filePlace(int descriptor) {
    struct _stat64 status {};
    if (_fstat64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        return std::nullopt;
    }
    const __int64 place = _lseeki64(descriptor, 0, SEEK_CUR);
    if (place < 0) {
        return std::nullopt;
    }
    return FilePlace{static_cast<std::uint64_t>(place), static_cast<std::uint64_t>(status.st_size)};
}

bool seekFile(int descriptor, std::uint64_t offset) {
    return _lseeki64(descriptor, static_cast<__int64>(offset), SEEK_SET) >= 0;
}

int createTemporaryFile() {
    std::array<wchar_t, MAX_PATH + 1> folder{};
    std::array<wchar_t, MAX_PATH + 1> name{};
    if (GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) == 0 ||
        GetTempFileNameW(folder.data(), L"cs", 0, name.data()) == 0) {
        errno = EACCES;
        return -1;
    }
    // Made empty by GetTempFileNameW; opened again to be removed when closed.
    return _wopen(name.data(), _O_RDWR | _O_BINARY | _O_NOINHERIT | _O_TEMPORARY | _O_TRUNC,
                  _S_IREAD | _S_IWRITE);
}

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
    return _wopen(wide(name).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

bool writesInPlace(const std::string& name) {
    if (isWindowsDeviceName(name)) {
        return true;
    }
    struct _stat64 status {};
    const int kind = _wstat64(wide(name).c_str(), &status) == 0 ? (status.st_mode & _S_IFMT) : 0;
    return kind != 0 && kind != _S_IFREG && kind != _S_IFDIR;
}

int openInPlace(const std::string& name) {
    return _wopen(wide(name).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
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
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
        return true;
    }
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

void removeFile(const std::string& name) {
    _wunlink(wide(name).c_str());
}

unsigned long processNumber() {
    return static_cast<unsigned long>(_getpid());
}

}  // namespace copyspeed
