/*
 * Carries bytes from a descriptor to key events, and output bytes to a descriptor. Reading and
 * decoding are separate steps: readBlock queues each read with its arrival time, and decodeHeld
 * later feeds the queue from its front to the decoder, which adds events to the caller's input.
 * The end of the input or a read error goes through endInput, after which expire does nothing. The
 * signal flags are shared with the handlers: takeSignals clears an interrupt but leaves a
 * termination set.
 */
#include "posix/posix_io.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <utility>

#include "posix/signals.hpp"

namespace copyspeed {

Millis monotonicMillis() {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Written writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written > 0) {
            data.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EINTR) {
            // The flag stays set, as JobControl::stop reads the signal's number from it. After any
            // other signal the loop writes what is left.
            if (signal_flags.stop != 0) {
                return Written::stopped;
            }
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Sleeps until the descriptor takes bytes again, where repeating write at once would
            // spin.
            pollfd writable{fd, POLLOUT, 0};
            if (poll(&writable, 1, -1) < 0 && errno != EINTR) {
                return Written::gone;
            }
        } else {
            return Written::gone;
        }
    }
    return Written::all;
}

void holdClosedStandardDescriptors() {
    const struct {
        int fd;
        int flags;
    } standard[] = {
        {STDIN_FILENO, O_WRONLY},
        {STDOUT_FILENO, O_RDONLY},
        {STDERR_FILENO, O_RDONLY},
    };
    for (const auto& held : standard) {
        if (fcntl(held.fd, F_GETFD) < 0 && errno == EBADF) {
            // The lowest free descriptor: this one, as the ones below it are open by now.
            const int fd = open("/dev/null", held.flags | O_CLOEXEC);
            if (fd >= 0 && fd != held.fd) {
                close(fd);
            }
        }
    }
}

void KeyboardInput::takeSignals(Terminal::Input& input) {
    if (signal_flags.interrupt != 0) {
        signal_flags.interrupt = 0;
        input.events.push_back(InputEvent{InputEvent::Kind::break_request, Key{}});
    }
    input.terminate = signal_flags.terminate != 0 || signal_flags.fatal != 0;
}

KeyboardInput::Read KeyboardInput::readBlock(Millis now, Terminal::Input& input) {
    const ssize_t count = read(fd_, scratch_.data(), scratch_.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
        return Read::none;
    }
    // No byte from a readable descriptor, or a read error (EIO): the input has gone away.
    if (count < 0) {
        // Kept before endInput, whose calls may change errno. A count of 0 is a plain end and
        // records no error.
        read_error_ = errno;
    }
    if (count <= 0) {
        endInput(input);
        return Read::ended;
    }
    const auto* const first = scratch_.data();
    held_.push_back(Block{{first, first + count}, now});
    // Kept equal to the sizes of the queued blocks added up, for full(): 256 blocks of 4096 bytes
    // reach the limit.
    held_bytes_ += static_cast<std::size_t>(count);
    return Read::bytes;
}

void KeyboardInput::decodeHeld(Terminal::Input& input) {
    while (!held_.empty() && input.events.empty()) {
        const Block& block = held_.front();
        decoder_.feed(block.bytes, block.arrived, input.events);
        // Must come before pop_front, which destroys the block that the reference names.
        held_bytes_ -= block.bytes.size();
        held_.pop_front();
    }
}

void KeyboardInput::dropHeld() {
    held_.clear();
    held_bytes_ = 0;
    // A new decoder also forgets a half-read sequence, so that later bytes are not taken for its
    // rest.
    decoder_ = KeyDecoder{};
}

void KeyboardInput::expire(Millis now, Terminal::Input& input) {
    if (!ended_) {
        decoder_.expire(now, input.events);
    }
}

void KeyboardInput::endInput(Terminal::Input& input) {
    // The bytes still held come before the end.
    while (holdsBytes()) {
        decodeHeld(input);
    }
    decoder_.finish(input.events);
    ended_ = true;
    input.ended = true;
}

}  // namespace copyspeed
