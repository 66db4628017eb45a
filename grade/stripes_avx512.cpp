// The stripes in AVX-512 (AVX512F): eight blocks a step. Compiled with -mavx512f and called
// only where the processor has it; only this file's own functions use the instructions.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "grade/stripe_kernel.hpp"
#include "grade/stripes_x86_64.hpp"

namespace copyspeed {
namespace {

// The Lanes that runStripe needs, on one AVX-512 register, with lane 0 in the lowest 64 bits.
struct Avx512Lanes {
    static constexpr std::size_t COUNT = 8;
    __m512i word;

    Avx512Lanes operator|(Avx512Lanes other) const { return {_mm512_or_si512(word, other.word)}; }
    Avx512Lanes operator&(Avx512Lanes other) const { return {_mm512_and_si512(word, other.word)}; }
    Avx512Lanes operator^(Avx512Lanes other) const { return {_mm512_xor_si512(word, other.word)}; }
    Avx512Lanes operator+(Avx512Lanes other) const { return {_mm512_add_epi64(word, other.word)}; }
    // 0x55 is the truth table that is 1 just where the third operand's bit is 0, so the result is
    // NOT word and the other two operands don't matter.
    Avx512Lanes operator~() const { return {_mm512_ternarylogic_epi64(word, word, word, 0x55)}; }
    Avx512Lanes operator<<(unsigned bits) const { return {_mm512_slli_epi64(word, bits)}; }
    [[nodiscard]] Avx512Lanes rightBy(Avx512Lanes bits) const {
        return {_mm512_srlv_epi64(word, bits.word)};
    }
    // Every lane of the index holds j, so the permutation copies lane j everywhere, and the scalar
    // move then reads it from lane 0. This works for a lane number known only at run time.
    [[nodiscard]] std::uint64_t lane(std::size_t j) const {
        const __m512i at = _mm512_set1_epi64(static_cast<long long>(j));
        return static_cast<std::uint64_t>(
            _mm_cvtsi128_si64(_mm512_castsi512_si128(_mm512_permutexvar_epi64(at, word))));
    }

    static Avx512Lanes all(std::uint64_t x) {
        return {_mm512_set1_epi64(static_cast<long long>(x))};
    }
    static Avx512Lanes loaded(const std::uint64_t* words) { return {_mm512_loadu_si512(words)}; }
    static Avx512Lanes shiftedIn(Avx512Lanes lanes, Avx512Lanes from) {
        // The 16 lanes of lanes:from, taken from lane 7 on: from's lane 7, then lanes 0 to 6.
        return {_mm512_alignr_epi64(lanes.word, from.word, 7)};
    }
    static Avx512Lanes gathered(const std::uint64_t* masks, const std::uint32_t* rows,
                                Avx512Lanes offsets) {
        // Widens eight 32-bit rows with zeros, then adds each lane's block number to give its
        // index into the masks.
        const __m512i at = _mm512_add_epi64(
            _mm512_cvtepu32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows))),
            offsets.word);
        // The indexes come before the base address here, the other way round from the AVX2 gather.
        // The scale of 8 bytes makes them count whole mask words.
        return {_mm512_i64gather_epi64(at, masks, sizeof(std::uint64_t))};
    }
};

}  // namespace

// Two registers give 16 lanes, which is just MOST_LANES: a third would fail runStripe's
// static_assert. Any count but 2 gets the kernel of one register.
StripeKernel avx512StripeKernel(std::size_t registers) {
    if (registers == 2) {
        return {"avx512x2", 2 * Avx512Lanes::COUNT, &runStripe<Avx512Lanes, 2>};
    }
    return {"avx512", Avx512Lanes::COUNT, &runStripe<Avx512Lanes, 1>};
}

}  // namespace copyspeed
