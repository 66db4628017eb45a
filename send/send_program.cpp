/*
 * Carries out the send command on real descriptors: it parses the arguments, then answers help or
 * version, or reads the text, has it planned and writes the WAV stream. The audio goes to standard
 * output, straight into a device or pipe, or into a partial file that is renamed once whole.
 * Complaints and figures go to standard error, so they stay out of audio sent to standard output.
 * The inner write functions return an errno or 0, and their callers turn that into a message and
 * an exit status.
 */
#include "send/send_program.hpp"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <variant>

#include "command/copy_files.hpp"
#include "command/file_access.hpp"
#include "command/program_messages.hpp"
#include "command/quoting.hpp"
#include "send/send_options.hpp"
#include "send/send_plan.hpp"
#include "send/send_text.hpp"
#include "sending/wav_stream.hpp"

namespace copyspeed {
namespace {

constexpr std::string_view PROGRAM = "copyspeed-send";

void writeError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void complain(std::string_view message) {
    // The qualified name is needed: in this namespace the plain one finds the one-argument
    // function itself.
    copyspeed::complain(PROGRAM, message);
}

int usageError(std::string_view message) {
    complain(message);
    suggestHelp(PROGRAM);
    return EXIT_USAGE;
}

std::string reason(int error) {
    return std::generic_category().message(error);
}

// Writes all the bytes; the errno of a failure, or 0.
int writeAll(int descriptor, const std::uint8_t* data, std::size_t size) {
    // One write may take fewer bytes than it was offered: if 10 of 44 are taken, data moves on by
    // 10 and 34 remain. After EINTR the same bytes are offered again.
    while (size > 0) {
        const std::ptrdiff_t written =
            writeSome(descriptor, reinterpret_cast<const char*>(data), size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// The first failure ends the loop with its errno, and the remaining blocks are never made.
int writeStream(int descriptor, WavStream& stream) {
    for (auto bytes = stream.next(); !bytes.empty(); bytes = stream.next()) {
        if (const int error = writeAll(descriptor, bytes.data(), bytes.size())) {
            return error;
        }
    }
    return 0;
}

// Writes into a device or a pipe named as the output; the status.
int writeInPlace(const std::string& output, WavStream& stream) {
    const int descriptor = openInPlace(output);
    if (descriptor < 0) {
        complain(quotedName(output) + ": " + reason(errno));
        return EXIT_NOT_SENT;
    }
    int error = writeStream(descriptor, stream);
    // Closing can be the first place where a delayed write failure shows, so its result counts
    // too. It stands first in the condition so that the descriptor is closed even after a failed
    // write, whose error is then the one kept.
    if (!closeWritten(descriptor) && error == 0) {
        error = errno;
    }
    if (error != 0) {
        complain("write error: " + reason(error));
        return EXIT_NOT_SENT;
    }
    return EXIT_SENT;
}

// Writes the file beside its name and gives it the name once it is whole, so that no half of it
// is ever left under that name; the status.
int writeOutput(const std::string& output, WavStream& stream) {
    // A rename would put a regular file in the place of a device or pipe, so these are written
    // directly.
    if (writesInPlace(output)) {
        return writeInPlace(output, stream);
    }
    // Named by the process, and by the next numbers where a file of that name is there already
    // (a process number that another edition shares, or one left by a run that was killed).
    constexpr unsigned long ATTEMPTS = 100;
    std::string partial;
    int descriptor = -1;
    for (unsigned long attempt = 0; attempt < ATTEMPTS && descriptor < 0; ++attempt) {
        partial = output + "." + std::to_string(processNumber() + attempt) + ".partial";
        descriptor = createForWriting(partial);
        // For process 500 and out.wav the names run from out.wav.500.partial to
        // out.wav.599.partial. Only EEXIST is worth another number; a missing directory, say,
        // would fail for each of them.
        if (descriptor < 0 && errno != EEXIST) {
            break;
        }
    }
    if (descriptor < 0) {
        complain(quotedName(output) + ": " + reason(errno));
        return EXIT_NOT_SENT;
    }
    int error = writeStream(descriptor, stream);
    if (!closeWritten(descriptor) && error == 0) {
        error = errno;
    }
    // The rename waits for a successful close, so a failed write leaves an earlier file of that
    // name as it was.
    if (error == 0 && !renameFile(partial, output)) {
        error = errno;
    }
    if (error != 0) {
        // The errno was saved in error beforehand, as removing the file may change it.
        removeFile(partial);
        complain("write error: " + reason(error));
        return EXIT_NOT_SENT;
    }
    return EXIT_SENT;
}

int writeStandardOutput(std::string_view text) {
    if (const int error = writeAll(
            STANDARD_OUTPUT, reinterpret_cast<const std::uint8_t*>(text.data()), text.size())) {
        complain("write error: " + reason(error));
        return EXIT_NOT_SENT;
    }
    return EXIT_SENT;
}

int send(const SendCommand& command) {
    const bool to_standard_output = command.output == "-";
    // Tested before the text is read, so that nobody types a text on standard input only to be
    // refused.
    if (to_standard_output && isTerminal(STANDARD_OUTPUT)) {
        return usageError("standard output is a terminal: give --output FILE or redirect it");
    }
    CopyFiles files(STANDARD_INPUT);
    auto read = files.read(command.text_file, SEND_TEXT_LIMIT, LineJoin::blank);
    if (const auto* error = std::get_if<std::error_code>(&read)) {
        complain(quotedName(command.text_file) + ": " + error->message());
        return EXIT_USAGE;
    }
    const SendPlan plan = planSending(command, std::move(std::get<CopyFile>(read)));
    if (plan.status != EXIT_SENT) {
        for (const std::string& line : plan.check_lines) {
            writeError(line + "\n");
        }
        if (!plan.message.empty()) {
            complain(plan.message);
        }
        if (plan.usage_error) {
            suggestHelp(PROGRAM);
        }
        return plan.status;
    }
    WavStream stream(plan.text, command.sending);
    const int status = to_standard_output ? [&] {
        if (const int error = writeStream(STANDARD_OUTPUT, stream)) {
            complain("write error: " + reason(error));
            return EXIT_NOT_SENT;
        }
        return EXIT_SENT;
    }()
                                          : writeOutput(command.output, stream);
    // The figures appear only after a complete write, so they also tell the user that the sending
    // succeeded.
    if (status == EXIT_SENT && !command.quiet) {
        writeError(plan.figures + "\n");
    }
    return status;
}

}  // namespace

int runCopyspeedSend(std::span<const std::string_view> arguments) {
    // This comes before any input or output, because text mode on Windows would write each byte 10
    // of the audio as 13 10.
    useBinaryStandardStreams();
    reportBrokenPipes();
    const SendCommand command = parseSendCommandLine(arguments);
    switch (command.action) {
        case SendCommand::Action::help:
            return writeStandardOutput(sendHelpText());
        case SendCommand::Action::version:
            return writeStandardOutput(sendVersionText());
        case SendCommand::Action::usage_error:
            return usageError(command.error);
        case SendCommand::Action::send:
            break;
    }
    return send(command);
}

}  // namespace copyspeed
