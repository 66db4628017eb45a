#include "sending/sending_timeline.hpp"

#include <cmath>

namespace copyspeed {
namespace {

__extension__ using U128 = unsigned __int128;

}  // namespace

ExactTime timeAt(const MorseUnits& point, const SendingOptions& options) {
    const auto speed = static_cast<std::uint64_t>(options.speed);
    const auto farnsworth = static_cast<std::uint64_t>(options.farnsworth);
    const std::uint64_t inside_weight = 114 * farnsworth;
    const std::uint64_t spacing_weight = (300 * speed) - (186 * farnsworth);
    return {(inside_weight * static_cast<std::uint64_t>(point.inside)) +
                (spacing_weight * static_cast<std::uint64_t>(point.spacing)),
            95 * speed * farnsworth};
}

std::int64_t sampleAt(const MorseUnits& point, const SendingOptions& options) {
    const ExactTime time = timeAt(point, options);
    // floor(n rate / d + 1/2) = floor((2 n rate + d) / 2 d)
    const U128 twice =
        (U128{time.numerator} * static_cast<std::uint64_t>(options.rate) * 2) + time.denominator;
    return static_cast<std::int64_t>(twice / (U128{time.denominator} * 2));
}

float minutesOf(const ExactTime& time) {
    // Long division of n / (60 d), one bit at a time, to 24 significant bits and a rounding bit.
    const U128 denominator = U128{time.denominator} * 60;
    U128 whole = time.numerator / denominator;
    U128 rest = time.numerator % denominator;
    if (whole == 0 && rest == 0) {
        return 0.0F;
    }
    int exponent = 0;
    constexpr U128 LIMIT = U128{1} << 25;  // 24 bits and the rounding bit
    bool sticky = false;                   // a bit below the rounding bit is set
    while (whole >= LIMIT) {
        sticky = sticky || (whole & 1) != 0;
        whole >>= 1;
        ++exponent;
    }
    while (whole < (LIMIT >> 1)) {
        rest *= 2;
        whole *= 2;
        if (rest >= denominator) {
            rest -= denominator;
            whole += 1;
        }
        --exponent;
    }
    sticky = sticky || rest != 0;
    const bool round_bit = (whole & 1) != 0;
    whole >>= 1;
    ++exponent;
    if (round_bit && (sticky || (whole & 1) != 0)) {
        ++whole;
    }
    return std::ldexp(static_cast<float>(whole), exponent);
}

}  // namespace copyspeed
