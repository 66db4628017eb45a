#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace copyspeed {

using Sha256Digest = std::array<std::uint8_t, 32>;

// SHA-256 as FIPS 180-4 defines it (section 6.2), over bytes given a piece at a time.
class Sha256 {
  public:
    void update(std::string_view bytes);
    // The digest of every byte given; the hash is then spent.
    [[nodiscard]] Sha256Digest finish();

  private:
    void compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> block_{};
    std::size_t filled_ = 0;    // bytes in block_
    std::uint64_t length_ = 0;  // bytes given in all
};

// The digest of the bytes at once.
Sha256Digest sha256(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits.
std::string hexDigits(const Sha256Digest& digest);

// Bytes in base64 with its padding (RFC 4648, section 4).
std::string base64(std::span<const std::uint8_t> bytes);

}  // namespace copyspeed
