#pragma once

#include <cstddef>
#include <string>

namespace copyspeed {

// The little that differs between platforms in how copies are read and results written: each
// platform's file_access_*.cpp defines these, and the build links one.

// Standard input's descriptor, the same on every platform.
inline constexpr int STANDARD_INPUT = 0;

// Standard input, output and error pass bytes as they are: no line ends translated, no end of
// input at a Ctrl+Z byte.
void useBinaryStandardStreams();
// A descriptor that reads the named file as bytes and that no child process inherits, or -1
// with errno set (EISDIR for a folder).
int openForReading(const std::string& name);
// One read of at most `size` bytes: their count, 0 at the end, or -1 with errno set.
std::ptrdiff_t readSome(int descriptor, char* data, std::size_t size);
void closeFile(int descriptor);

}  // namespace copyspeed
