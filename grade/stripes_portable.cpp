// The stripes in plain C++: any processor, and the check of the instruction sets' kernels.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "grade/stripe_kernel.hpp"
#include "grade/stripes.hpp"

namespace copyspeed {
namespace {

// N independent 64-bit lanes in a plain array. Bitwise operators, shifts and sums work within a
// lane; only `shiftedIn` moves words between lanes.
template <std::size_t N>
struct PortableLanes {
    static constexpr std::size_t COUNT = N;
    std::array<std::uint64_t, N> word{};

    // Applies `operation` to lane j of both operands, for each j. The one-operand operators pass
    // `*this` twice and ignore the second value.
    template <class Operation>
    [[nodiscard]] PortableLanes with(const PortableLanes& other, Operation operation) const {
        PortableLanes result;
        for (std::size_t j = 0; j < N; ++j) {
            result.word[j] = operation(word[j], other.word[j]);
        }
        return result;
    }
    PortableLanes operator|(const PortableLanes& other) const {
        return with(other, [](std::uint64_t a, std::uint64_t b) { return a | b; });
    }
    PortableLanes operator&(const PortableLanes& other) const {
        return with(other, [](std::uint64_t a, std::uint64_t b) { return a & b; });
    }
    PortableLanes operator^(const PortableLanes& other) const {
        return with(other, [](std::uint64_t a, std::uint64_t b) { return a ^ b; });
    }
    // Each lane wraps modulo 2^64 by itself: a carry out of lane 0 is lost, not added to lane 1.
    PortableLanes operator+(const PortableLanes& other) const {
        return with(other, [](std::uint64_t a, std::uint64_t b) { return a + b; });
    }
    PortableLanes operator~() const {
        return with(*this, [](std::uint64_t a, std::uint64_t /*unused*/) { return ~a; });
    }
    // One count for all lanes. It must be below 64, as a wider shift of a 64-bit word is
    // undefined.
    PortableLanes operator<<(unsigned bits) const {
        return with(*this, [bits](std::uint64_t a, std::uint64_t /*unused*/) { return a << bits; });
    }
    // Lane j is shifted by its own count, `bits.word[j]`, which must also be below 64.
    [[nodiscard]] PortableLanes rightBy(const PortableLanes& bits) const {
        return with(bits, [](std::uint64_t a, std::uint64_t b) { return a >> b; });
    }
    [[nodiscard]] std::uint64_t lane(std::size_t j) const { return word.at(j); }

    static PortableLanes all(std::uint64_t x) {
        PortableLanes result;
        result.word.fill(x);
        return result;
    }
    // Reads N words, so `words` must have that many left.
    static PortableLanes loaded(const std::uint64_t* words) {
        PortableLanes result;
        for (std::size_t j = 0; j < N; ++j) {
            result.word[j] = words[j];
        }
        return result;
    }
    // Moves the lanes up by one and fills lane 0 from the top lane of `from`. With N = 4, lanes
    // {a, b, c, d} and from {e, f, g, h} give {h, a, b, c}; d drops out.
    static PortableLanes shiftedIn(const PortableLanes& lanes, const PortableLanes& from) {
        PortableLanes result;
        result.word[0] = from.word[N - 1];
        for (std::size_t j = 1; j < N; ++j) {
            result.word[j] = lanes.word[j - 1];
        }
        return result;
    }
    // A table lookup for each lane: row 3 with offset 10 reads `masks[13]`. Nothing is
    // bounds-checked, so the caller keeps every sum inside the table.
    static PortableLanes gathered(const std::uint64_t* masks, const std::uint32_t* rows,
                                  const PortableLanes& offsets) {
        PortableLanes result;
        for (std::size_t j = 0; j < N; ++j) {
            result.word[j] = masks[rows[j] + offsets.word[j]];
        }
        return result;
    }
};

// The number beside each name must equal the lane count in its template argument.
constexpr std::array<StripeKernel, 3> PORTABLE = {{
    {"portable-2", 2, &runStripe<PortableLanes<2>, 1>},
    {"portable-4", 4, &runStripe<PortableLanes<4>, 1>},
    {"portable-8", 8, &runStripe<PortableLanes<8>, 1>},
}};

}  // namespace

std::span<const StripeKernel> portableStripeKernels() {
    return PORTABLE;
}

}  // namespace copyspeed
