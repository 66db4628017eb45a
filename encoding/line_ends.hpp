#pragma once

#include <cstdint>
#include <utility>

namespace copyspeed {

inline constexpr std::uint8_t LINE_FEED = 0x0A;
inline constexpr std::uint8_t CARRIAGE_RETURN = 0x0D;

// Where typed lines end: CR, LF and CR LF each end one line, so the LF of a CR LF pair is
// dropped.
class LineEnds {
  public:
    enum class Byte : std::uint8_t { line_end, dropped, other };
    // What `byte`, the next byte of the input, is.
    Byte take(std::uint8_t byte) {
        if (std::exchange(after_carriage_return_, false) && byte == LINE_FEED) {
            return Byte::dropped;
        }
        if (byte == CARRIAGE_RETURN) {
            after_carriage_return_ = true;
            return Byte::line_end;
        }
        return byte == LINE_FEED ? Byte::line_end : Byte::other;
    }
    // The input is cut off: a LF that comes next starts afresh.
    void reset() { after_carriage_return_ = false; }

  private:
    bool after_carriage_return_ = false;
};

}  // namespace copyspeed
