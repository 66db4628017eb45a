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

// Standard output's descriptor, the same on every platform.
inline constexpr int STANDARD_OUTPUT = 1;

// Whether the descriptor is a terminal (a console on Windows), where binary output is no use.
bool isTerminal(int descriptor);
// A write to a pipe whose reader has gone fails with EPIPE instead of ending the process, so that
// the program says so.
void reportBrokenPipes();
// A new file, for writing bytes, made exclusively under `name` (never an existing file), or -1
// with errno set.
int createForWriting(const std::string& name);
// One write of at most `size` bytes: their count, or -1 with errno set.
std::ptrdiff_t writeSome(int descriptor, const char* data, std::size_t size);
// Closes a file that was written: false with errno set when its last bytes could not be written.
bool closeWritten(int descriptor);
// Gives the file `from` the name `to`, replacing a file of that name: false with errno set.
bool renameFile(const std::string& from, const std::string& to);
void removeFile(const std::string& name);
// A number that differs between processes running at once, for names of temporary files.
unsigned long processNumber();

}  // namespace copyspeed
