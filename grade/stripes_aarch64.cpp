// The stripes in NEON, which every aarch64 processor has: two blocks a register, with four, two
// or one registers.
#include <arm_neon.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "grade/stripe_kernel.hpp"
#include "grade/stripes.hpp"

namespace copyspeed {
namespace {

// The Lanes that runStripe needs, on one NEON register. It stays an aggregate, as the operators
// build their results by brace initialisation.
struct NeonLanes {
    static constexpr std::size_t COUNT = 2;
    uint64x2_t word;

    NeonLanes operator|(NeonLanes other) const { return {vorrq_u64(word, other.word)}; }
    NeonLanes operator&(NeonLanes other) const { return {vandq_u64(word, other.word)}; }
    NeonLanes operator^(NeonLanes other) const { return {veorq_u64(word, other.word)}; }
    NeonLanes operator+(NeonLanes other) const { return {vaddq_u64(word, other.word)}; }
    // NEON has no NOT on 64-bit lanes; inverting the bytes gives the same bits.
    NeonLanes operator~() const {
        return {vreinterpretq_u64_u8(vmvnq_u8(vreinterpretq_u8_u64(word)))};
    }
    NeonLanes operator<<(unsigned bits) const {
        return {vshlq_u64(word, vdupq_n_s64(static_cast<std::int64_t>(bits)))};
    }
    // This shift goes left by a positive count and right by a negative one, so the counts are
    // negated: 63 becomes -63 and brings the top bit down to bit 0.
    [[nodiscard]] NeonLanes rightBy(NeonLanes bits) const {
        return {vshlq_u64(word, vnegq_s64(vreinterpretq_s64_u64(bits.word)))};
    }
    [[nodiscard]] std::uint64_t lane(std::size_t j) const {
        // The intrinsic takes only a constant lane number, hence the choice between two calls.
        return j == 0 ? vgetq_lane_u64(word, 0) : vgetq_lane_u64(word, 1);
    }

    static NeonLanes all(std::uint64_t x) { return {vdupq_n_u64(x)}; }
    static NeonLanes loaded(const std::uint64_t* words) { return {vld1q_u64(words)}; }
    static NeonLanes shiftedIn(NeonLanes lanes, NeonLanes from) {
        // from's lane 1, then lanes' lane 0.
        return {vextq_u64(from.word, lanes.word, 1)};
    }
    // NEON has no gather, so the words are loaded one by one. Rows 12 and 8 with offsets 0 and 1
    // read masks[12] and masks[9].
    static NeonLanes gathered(const std::uint64_t* masks, const std::uint32_t* rows,
                              NeonLanes offsets) {
        const std::uint64_t first = masks[rows[0] + vgetq_lane_u64(offsets.word, 0)];
        const std::uint64_t second = masks[rows[1] + vgetq_lane_u64(offsets.word, 1)];
        return {vcombine_u64(vcreate_u64(first), vcreate_u64(second))};
    }
};

// Widest first, as stripeKernels promises: 8, 4 and 2 lanes. Each lane count must agree with the
// register count in its runStripe.
constexpr std::array<StripeKernel, 3> NEON = {{
    {"neonx4", 4 * NeonLanes::COUNT, &runStripe<NeonLanes, 4>},
    {"neonx2", 2 * NeonLanes::COUNT, &runStripe<NeonLanes, 2>},
    {"neon", NeonLanes::COUNT, &runStripe<NeonLanes, 1>},
}};

}  // namespace

std::span<const StripeKernel> stripeKernels() {
    return NEON;
}

}  // namespace copyspeed
