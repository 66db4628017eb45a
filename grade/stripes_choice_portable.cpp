// A build without an instruction set's kernel: the distance takes the blocks one at a time.
#include <span>

#include "grade/stripes.hpp"

namespace copyspeed {

std::span<const StripeKernel> stripeKernels() {
    return {};
}

}  // namespace copyspeed
