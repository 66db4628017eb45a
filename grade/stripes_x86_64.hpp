#pragma once

#include <cstddef>

#include "grade/stripes.hpp"

namespace copyspeed {

// The kernels of the x86-64 instruction sets, each in a file compiled for its set: with one
// register of lanes or two.
StripeKernel avx512StripeKernel(std::size_t registers);
StripeKernel avx2StripeKernel(std::size_t registers);

}  // namespace copyspeed
