#pragma once

#include <cstdio>

namespace copyspeed::fuzz {

// A violated property is a finding like a crash: name it and stop, so that libFuzzer keeps the
// input.
inline void require(bool condition, const char* property) {
    if (!condition) {
        std::fprintf(stderr, "property violated: %s\n", property);
        std::fflush(stderr);
        __builtin_trap();
    }
}

}  // namespace copyspeed::fuzz
