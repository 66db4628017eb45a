#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "console/terminal.hpp"
#include "terminal/key_decoder.hpp"

namespace copyspeed {

// Milliseconds of the monotonic clock: the lone Esc's timer.
Millis monotonicMillis();

// Writes all of `data`, through EINTR, partial writes and a descriptor someone made
// non-blocking. False when the descriptor has gone away (EPIPE, EIO, ...).
bool writeAll(int fd, std::string_view data);

// Where keys come from in both modes: the signals the handlers recorded, and the bytes of one
// descriptor, decoded. The modes differ only in when and how much they read.
class KeyboardInput {
  public:
    explicit KeyboardInput(int fd) : fd_(fd) {}

    // A SIGINT as a break request; a SIGTERM or SIGHUP as the termination, which stays set so
    // that every later call reports it too.
    static void takeSignals(Terminal::Input& input);

    enum class Read : std::uint8_t { bytes, none, ended };
    // One read of at most buffer.size() bytes, decoded as arriving at `now`. None when the read
    // was interrupted or found nothing; ended at the end of the input or on an error.
    Read readOnce(std::span<std::uint8_t> buffer, Millis now, Terminal::Input& input);
    // A lone Esc that has waited long enough by `now` becomes the Esc key.
    void expire(Millis now, Terminal::Input& input);
    // No key comes again: what the decoder holds is finished.
    void endInput(Terminal::Input& input);

    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] bool ended() const { return ended_; }
    [[nodiscard]] std::optional<Millis> deadline() const { return decoder_.deadline(); }

  private:
    int fd_;
    KeyDecoder decoder_;
    bool ended_ = false;
};

}  // namespace copyspeed
