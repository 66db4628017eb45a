/*
 * Carries out the program's file operations with POSIX system calls, keeping no state of its own.
 * Failures come back as an error code or as errno, which a caller must read before its next system
 * call. A read or write may be interrupted or move fewer bytes than asked; going on from there is
 * left to the caller.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    // Two char** are no strings, so the braces pick the vector's range constructor; argc must be
    // at least 1.
    return {argv + 1, argv + argc};
}

OpenedFile openForReading(const std::string& name) {
    // Looked at before it is opened, as opening a device (a serial line, a tape) may wait; and
    // again once opened, in case the name was changed in between.
    struct stat status {};
    // A failing stat() is not reported here: open() then gives the reason, such as ENOENT.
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

std::optional<FilePlace> filePlace(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    // Moving by 0 from the current place changes nothing and returns that place.
    const off_t place = ::lseek(descriptor, 0, SEEK_CUR);
    if (place < 0) {
        return std::nullopt;
    }
    return FilePlace{static_cast<std::uint64_t>(place), static_cast<std::uint64_t>(status.st_size)};
}

bool seekFile(int descriptor, std::uint64_t offset) {
    // lseek() returns the new place, so 0 (the start of the file) is a success too.
    return ::lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

int createTemporaryFile() {
    const char* folder = std::getenv("TMPDIR");
    std::string name = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    name += "/copyspeed-XXXXXX";
    // mkstemp() writes its choice over the X's, so it needs the string's own buffer, and the
    // unlink then finds the finished name. The unlinked file lives on until its descriptor is
    // closed.
    const int descriptor = ::mkstemp(name.data());
    if (descriptor >= 0) {
        ::unlink(name.c_str());
        ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
    }
    return descriptor;
}

bool isTerminal(int descriptor) {
    return ::isatty(descriptor) == 1;
}

void reportBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

int createForWriting(const std::string& name) {
    constexpr mode_t READ_WRITE_ALL = 0666;  // less the umask, as any new file
    return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, READ_WRITE_ALL);
}

bool writesInPlace(const std::string& name) {
    struct stat status {};
    // stat() follows links, so a link to /dev/null counts as the device; a name that does not
    // exist gives false.
    return ::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
           !S_ISDIR(status.st_mode);
}

int openInPlace(const std::string& name) {
    return ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
}

std::ptrdiff_t writeSome(int descriptor, const char* data, std::size_t size) {
    return ::write(descriptor, data, size);
}

bool closeWritten(int descriptor) {
    return ::close(descriptor) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void removeFile(const std::string& name) {
    ::unlink(name.c_str());
}

unsigned long processNumber() {
    return static_cast<unsigned long>(::getpid());
}

}  // namespace copyspeed
