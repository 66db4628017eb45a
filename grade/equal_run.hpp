#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace copyspeed {

// How many characters from the starts of `a` and `b` are equal, at most `limit`: the first alone,
// as most runs end there, then eight at a time while they agree, the first that differs found
// from the lowest differing bit where the words are little-endian, then one by one.
inline std::size_t equalRun(const char* a, const char* b, std::size_t limit) {
    constexpr std::size_t WORD = sizeof(std::uint64_t);
    constexpr unsigned BYTE_BITS = 8;
    if (limit == 0 || a[0] != b[0]) {
        return 0;
    }
    std::size_t equal = 1;
    while (equal + WORD <= limit) {
        std::uint64_t from_a = 0;
        std::uint64_t from_b = 0;
        std::memcpy(&from_a, a + equal, WORD);
        std::memcpy(&from_b, b + equal, WORD);
        if (from_a != from_b) {
            if constexpr (std::endian::native == std::endian::little) {
                return equal +
                       static_cast<std::size_t>(std::countr_zero(from_a ^ from_b)) / BYTE_BITS;
            }
            break;
        }
        equal += WORD;
    }
    while (equal < limit && a[equal] == b[equal]) {
        ++equal;
    }
    return equal;
}

}  // namespace copyspeed
