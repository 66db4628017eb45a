#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace copyspeed {

// The little that differs between platforms in how copies are read and results written: each
// platform's file_access_*.cpp defines these, and the build links one.

// Standard input's descriptor, the same on every platform.
inline constexpr int STANDARD_INPUT = 0;

// Standard input, output and error pass bytes as they are: no line ends translated, no end of
// input at a Ctrl+Z byte.
void useBinaryStandardStreams();

// The program's arguments after its name, as UTF-8: on Windows from the command line's UTF-16,
// with its wildcards (* and ?) expanded as the C runtime expands them (a pattern that matches
// nothing stays as it is); elsewhere as they are.
std::vector<std::string> commandLineArguments(int argc, char** argv);

struct OpenedFile {
    int descriptor = -1;
    std::error_code error;  // when descriptor is -1
};
// The named file (UTF-8 on Windows) opened to read as bytes, by a descriptor that no child
// process inherits; or why not (EISDIR for a folder). A file that is neither a regular file nor
// a pipe is refused with notAFileError(), a device before it is opened, so that none is read
// as empty or waited on.
OpenedFile openForReading(const std::string& name);
// One read of at most `size` bytes: their count, 0 at the end, or -1 with errno set.
std::ptrdiff_t readSome(int descriptor, char* data, std::size_t size);
void closeFile(int descriptor);
// Where a descriptor's bytes can be read again: its place in a regular file and the file's size
// in bytes; none for a pipe, whose bytes go once read.
struct FilePlace {
    std::uint64_t place = 0;
    std::uint64_t size = 0;
};
std::optional<FilePlace> filePlace(int descriptor);
// Sets a regular file's place to `offset` bytes from its start: false with errno set.
bool seekFile(int descriptor, std::uint64_t offset);
// A new temporary file to write bytes to and read them back, removed when it is closed (or the
// program ends): its descriptor, or -1 with errno set.
int createTemporaryFile();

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
// Whether the name is that of a device or a pipe (/dev/null, a FIFO, Windows' NUL), which is
// written in place: a file made beside it and renamed would replace the device, not write to it.
bool writesInPlace(const std::string& name);
// That device or pipe opened for writing bytes, or -1 with errno set.
int openInPlace(const std::string& name);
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
