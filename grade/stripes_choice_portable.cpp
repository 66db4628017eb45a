// A processor without a kernel of its own: the portable kernels alone.
#include <span>

#include "grade/stripes.hpp"

namespace copyspeed {

std::span<const StripeKernel> stripeKernels() {
    return portableStripeKernels();
}

}  // namespace copyspeed
