#pragma once

namespace copyspeed {

// std::bit_cast, which the C++ library of some toolchains this builds with (emscripten's) still
// lacks; the compilers all have the builtin that it is made of, and the builtin rejects what
// std::bit_cast rejects (different sizes, types not trivially copyable).
template <typename To, typename From>
constexpr To bitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace copyspeed
