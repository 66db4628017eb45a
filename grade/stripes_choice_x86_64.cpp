// The x86-64 kernels that this processor runs, AVX-512 before AVX2, chosen once.
#include <array>
#include <cstddef>
#include <span>

#include "grade/stripes.hpp"
#include "grade/stripes_x86_64.hpp"

namespace copyspeed {
namespace {

// Only the first `count` entries are filled; the rest stay value-initialised and are not handed
// out.
struct Choice {
    std::array<StripeKernel, 4> kernels{};
    std::size_t count = 0;
};

Choice choose() {
    Choice choice;
    // The two branches add four kernels at most, which fills the array exactly; `at` throws if
    // another is added without enlarging it.
    const auto add = [&choice](const StripeKernel& kernel) {
        choice.kernels.at(choice.count++) = kernel;
    };
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) {
        add(avx512StripeKernel(2));
        add(avx512StripeKernel(1));
    }
    if (__builtin_cpu_supports("avx2")) {
        add(avx2StripeKernel(2));
        add(avx2StripeKernel(1));
    }
    return choice;
}

}  // namespace

std::span<const StripeKernel> stripeKernels() {
    // Built on the first call and kept until exit, so the returned span stays valid.
    static const Choice CHOICE = choose();
    return std::span<const StripeKernel>(CHOICE.kernels).first(CHOICE.count);
}

}  // namespace copyspeed
