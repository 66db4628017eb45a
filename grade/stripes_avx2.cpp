// The stripes in AVX2: four blocks a step. Compiled with -mavx2 and called only where the
// processor has it; only this file's own functions use the instructions.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "grade/stripe_kernel.hpp"
#include "grade/stripes_x86_64.hpp"

namespace copyspeed {
namespace {

// The Lanes that runStripe needs, on one AVX2 register, with lane 0 in the lowest 64 bits.
struct Avx2Lanes {
    static constexpr std::size_t COUNT = 4;
    __m256i word;

    Avx2Lanes operator|(Avx2Lanes other) const { return {_mm256_or_si256(word, other.word)}; }
    Avx2Lanes operator&(Avx2Lanes other) const { return {_mm256_and_si256(word, other.word)}; }
    Avx2Lanes operator^(Avx2Lanes other) const { return {_mm256_xor_si256(word, other.word)}; }
    Avx2Lanes operator+(Avx2Lanes other) const { return {_mm256_add_epi64(word, other.word)}; }
    // AVX2 has no NOT instruction, so the bits are flipped by XOR with all ones.
    Avx2Lanes operator~() const { return {_mm256_xor_si256(word, _mm256_set1_epi64x(-1))}; }
    Avx2Lanes operator<<(unsigned bits) const {
        return {_mm256_slli_epi64(word, static_cast<int>(bits))};
    }
    [[nodiscard]] Avx2Lanes rightBy(Avx2Lanes bits) const {
        return {_mm256_srlv_epi64(word, bits.word)};
    }
    [[nodiscard]] std::uint64_t lane(std::size_t j) const {
        // The permutation moves 32-bit halves, so lane j is halves 2j and 2j + 1: lane 3 is halves
        // 6 and 7, brought down to the bottom where the scalar move reads. Unlike an extract, this
        // takes a lane number known only at run time.
        const auto at = static_cast<int>(2 * j);
        const __m256i pair =
            _mm256_permutevar8x32_epi32(word, _mm256_setr_epi32(at, at + 1, 0, 0, 0, 0, 0, 0));
        return static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm256_castsi256_si128(pair)));
    }

    static Avx2Lanes all(std::uint64_t x) {
        return {_mm256_set1_epi64x(static_cast<long long>(x))};
    }
    static Avx2Lanes loaded(const std::uint64_t* words) {
        // An unaligned load, since runStripe's array of words is aligned only for 64-bit integers.
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(words))};
    }
    static Avx2Lanes shiftedIn(Avx2Lanes lanes, Avx2Lanes from) {
        // Lanes 3, 0, 1, 2 of lanes, then from's lane 3 in lane 0.
        const __m256i rotated = _mm256_permute4x64_epi64(lanes.word, 0x93);
        // 0xFF copies from's lane 3 into every lane, and the blend mask 0x03 takes the two lowest
        // 32-bit halves of that, which are lane 0.
        return {_mm256_blend_epi32(rotated, _mm256_permute4x64_epi64(from.word, 0xFF), 0x03)};
    }
    static Avx2Lanes gathered(const std::uint64_t* masks, const std::uint32_t* rows,
                              Avx2Lanes offsets) {
        // The 32-bit rows are widened with zeros to 64 bits before the offsets are added. Four
        // rows are read even when some lanes lie below the last block, which the padding of the
        // job's arrays allows.
        const __m256i at = _mm256_add_epi64(
            _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows))),
            offsets.word);
        return {_mm256_i64gather_epi64(reinterpret_cast<const long long*>(masks), at,
                                       sizeof(std::uint64_t))};
    }
};

}  // namespace

// Two registers give 8 lanes; any other count gets the kernel of one register and 4 lanes.
StripeKernel avx2StripeKernel(std::size_t registers) {
    if (registers == 2) {
        return {"avx2x2", 2 * Avx2Lanes::COUNT, &runStripe<Avx2Lanes, 2>};
    }
    return {"avx2", Avx2Lanes::COUNT, &runStripe<Avx2Lanes, 1>};
}

}  // namespace copyspeed
