#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "backend/key_decoder.hpp"
#include "console/terminal.hpp"

namespace copyspeed {

// Milliseconds of the monotonic clock: the lone Esc's timer.
Millis monotonicMillis();

enum class Written : std::uint8_t { all, gone, stopped };
// Writes all of `data`, through EINTR, partial writes and a descriptor someone made
// non-blocking. Gone when the descriptor has gone away (EPIPE, EIO, ...); stopped when a stop
// signal interrupted it (a write from the background), with some of `data` perhaps written.
Written writeAll(int fd, std::string_view data);

// Standard input, output and error that were closed when the program started get a descriptor
// of /dev/null that fails as a closed one does (EBADF: opened for the other direction), so that
// no descriptor the program opens later takes their place and receives what was meant for them.
void holdClosedStandardDescriptors();

// The bytes one read takes at most.
inline constexpr std::size_t READ_BLOCK_SIZE = 4096;
// Past this many bytes held, input is left to wait in the terminal: memory stays flat for a
// paste of any size, while a Ctrl+C within this much of what waits is still seen at once.
inline constexpr std::size_t HELD_INPUT_LIMIT = std::size_t{1} << 20;

// Where keys come from in both modes: the signals the handlers recorded, and the bytes of one
// descriptor. Bytes are read a block at a time and held as they came, with the time they came,
// and decoded only as keys are asked for, so that a paste of any size costs its bytes and no
// more.
class KeyboardInput {
  public:
    explicit KeyboardInput(int fd) : fd_(fd) {}

    // A SIGINT as a break request; a SIGTERM, a SIGHUP or another signal that ends a process as
    // the termination, which stays set so that every later call reports it too. Reads only the
    // handlers' flags.
    static void takeSignals(Terminal::Input& input);

    enum class Read : std::uint8_t { bytes, none, ended };
    // One read of at most READ_BLOCK_SIZE bytes, held as arriving at `now`. None when the read
    // was interrupted or found nothing; ended at the end of the input or on an error, whose
    // errno readError() then gives.
    Read readBlock(Millis now, Terminal::Input& input);
    // The bytes of the block that the last readBlock held.
    [[nodiscard]] const std::vector<std::uint8_t>& lastBlock() const { return held_.back().bytes; }
    // Decodes held bytes, a block at a time, until something comes of them or none is left.
    void decodeHeld(Terminal::Input& input);
    // Forgets the bytes held and what the decoder has begun.
    void dropHeld();
    // A lone Esc that has waited long enough by `now` becomes the Esc key.
    void expire(Millis now, Terminal::Input& input);
    // No key comes again: what the decoder holds is finished.
    void endInput(Terminal::Input& input);

    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] bool holdsBytes() const { return !held_.empty(); }
    [[nodiscard]] bool full() const { return held_bytes_ >= HELD_INPUT_LIMIT; }
    [[nodiscard]] bool ended() const { return ended_; }
    // The errno of the read that failed and so ended the input; 0 when none failed.
    [[nodiscard]] int readError() const { return read_error_; }
    [[nodiscard]] std::optional<Millis> deadline() const { return decoder_.deadline(); }

  private:
    struct Block {
        std::vector<std::uint8_t> bytes;
        Millis arrived = 0;
    };

    int fd_;
    std::array<std::uint8_t, READ_BLOCK_SIZE> scratch_{};  // what one read takes
    KeyDecoder decoder_;
    std::deque<Block> held_;
    std::size_t held_bytes_ = 0;
    bool ended_ = false;
    int read_error_ = 0;
};

}  // namespace copyspeed
