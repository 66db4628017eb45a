#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "console/key.hpp"
#include "encoding/line_ends.hpp"
#include "encoding/utf8_decoder.hpp"

namespace copyspeed {

using Millis = std::int64_t;

// The byte a Ctrl+C sends: the break request.
inline constexpr std::uint8_t CTRL_C = 0x03;

// How long a lone Esc byte waits for the rest of an escape sequence.
inline constexpr Millis LONE_ESC_TIMEOUT_MS = 50;

// Turns input bytes into keys. It does no I/O and reads no clock: the caller hands it each byte
// with the time it arrived, and asks it to expire a lone Esc when the input has been quiet.
class KeyDecoder {
  public:
    // Decodes one byte that arrived at `now`; appends what it completes to `out`.
    void feed(std::uint8_t byte, Millis now, std::vector<InputEvent>& out);
    // Decodes bytes that all arrived at `now`, as feed does one at a time.
    void feed(std::span<const std::uint8_t> bytes, Millis now, std::vector<InputEvent>& out);
    // A lone Esc that has waited LONE_ESC_TIMEOUT_MS by `now` becomes the Esc key.
    void expire(Millis now, std::vector<InputEvent>& out);
    // When expire() would next yield a key, if a lone Esc is waiting.
    [[nodiscard]] std::optional<Millis> deadline() const;
    // End of input: a lone Esc is Esc, a cut-off escape sequence is dropped, a cut-off UTF-8
    // sequence gives 254 for each of its bytes.
    void finish(std::vector<InputEvent>& out);

  private:
    enum class State : std::uint8_t { ground, escape, sequence, linux_function, utf8 };
    // One method per state, each taking the byte that comes in it.
    void decodeGround(std::uint8_t byte, Millis now, std::vector<InputEvent>& out);
    void decodeEscape(std::uint8_t byte, Millis now, std::vector<InputEvent>& out);
    void decodeSequence(std::uint8_t byte, Millis now, std::vector<InputEvent>& out);
    void decodeLinuxFunction(std::uint8_t byte, Millis now, std::vector<InputEvent>& out);
    void finishSequence(std::uint8_t final_byte, std::vector<InputEvent>& out) const;
    void decodeUtf8(std::uint8_t byte, Millis now, std::vector<InputEvent>& out);

    State state_ = State::ground;
    Millis escape_time_ = 0;
    LineEnds line_ends_;
    bool ss3_ = false;               // the sequence began with ESC O rather than ESC [
    bool sequence_empty_ = false;    // no byte after the introducer yet
    bool in_intermediates_ = false;  // a byte 0x20-0x2F has been seen
    bool first_parameter_done_ = false;
    bool private_parameters_ = false;  // a parameter byte besides the digits and ';' ("?", ":")
    int first_parameter_ = 0;  // the leading digits of the parameters, 0 when there are none
    Utf8Decoder utf8_;
};

}  // namespace copyspeed
