#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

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
