/*
 * Hashes a message given in pieces and turns bytes into hexadecimal or base64 text. The update
 * method gathers bytes into 64-byte blocks, and compress folds each full block into the running
 * state; a remainder waits in the block buffer for the next piece. The finish method pads that
 * remainder, folds it in and reads the digest out of the state. Padding changes both buffer and
 * state, so one object serves one message and finish comes last.
 */
#include "digest/sha256.hpp"

#include <bit>
#include <cstring>

namespace copyspeed {
namespace {

constexpr std::size_t BLOCK_BYTES = 64;
// The last 8 bytes of the final block hold the message length, leaving 56 for data, the 0x80 byte
// and zeros.
constexpr std::size_t LENGTH_BYTES = 8;

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes.
constexpr std::array<std::uint32_t, 64> ROUND_CONSTANTS = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

}  // namespace

// Section 6.2.2: the message schedule, then 64 rounds over the working variables.
void Sha256::compress(const std::uint8_t* block) {
    std::array<std::uint32_t, 64> schedule{};
    // Words are assembled high byte first by shifts, so the result does not depend on the
    // machine's byte order or the block's alignment.
    for (std::size_t t = 0; t < 16; ++t) {
        schedule[t] = (std::uint32_t{block[4 * t]} << 24U) |
                      (std::uint32_t{block[4 * t + 1]} << 16U) |
                      (std::uint32_t{block[4 * t + 2]} << 8U) | std::uint32_t{block[4 * t + 3]};
    }
    for (std::size_t t = 16; t < 64; ++t) {
        const std::uint32_t s0 = std::rotr(schedule[t - 15], 7) ^ std::rotr(schedule[t - 15], 18) ^
                                 (schedule[t - 15] >> 3U);
        const std::uint32_t s1 = std::rotr(schedule[t - 2], 17) ^ std::rotr(schedule[t - 2], 19) ^
                                 (schedule[t - 2] >> 10U);
        schedule[t] = schedule[t - 16] + s0 + schedule[t - 7] + s1;
    }
    // The rounds work on a copy because the old state is still needed for the addition at the end.
    std::array<std::uint32_t, 8> v = state_;
    for (std::size_t t = 0; t < 64; ++t) {
        const std::uint32_t sum1 = std::rotr(v[4], 6) ^ std::rotr(v[4], 11) ^ std::rotr(v[4], 25);
        const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const std::uint32_t temp1 = v[7] + sum1 + choice + ROUND_CONSTANTS[t] + schedule[t];
        const std::uint32_t sum0 = std::rotr(v[0], 2) ^ std::rotr(v[0], 13) ^ std::rotr(v[0], 22);
        const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        const std::uint32_t temp2 = sum0 + majority;
        // The right side is built from the old values before the assignment, so every variable
        // moves down one place without being overwritten too early.
        v = {temp1 + temp2, v[0], v[1], v[2], v[3] + temp1, v[4], v[5], v[6]};
    }
    for (std::size_t i = 0; i < state_.size(); ++i) {
        state_[i] += v[i];
    }
}

void Sha256::update(std::string_view bytes) {
    length_ += bytes.size();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t left = bytes.size();
    // A waiting remainder must go first to keep the bytes in order. With 60 bytes held and 10
    // given, 4 complete the block and 6 stay for the code below.
    if (filled_ > 0) {
        const std::size_t taken = std::min(left, BLOCK_BYTES - filled_);
        std::memcpy(block_.data() + filled_, data, taken);
        filled_ += taken;
        data += taken;
        left -= taken;
        // Still short of a block: going on would reset the fill count and lose the bytes held.
        if (filled_ < BLOCK_BYTES) {
            return;
        }
        compress(block_.data());
        filled_ = 0;
    }
    // Whole blocks are compressed straight from the caller's bytes, without a copy into the
    // buffer.
    for (; left >= BLOCK_BYTES; left -= BLOCK_BYTES, data += BLOCK_BYTES) {
        compress(data);
    }
    // Fewer than 64 bytes are left here, so the buffer is never full between calls and finish has
    // room for its 0x80 byte.
    std::memcpy(block_.data(), data, left);
    filled_ = left;
}

// Section 5.1.1: a 1 bit, zeros up to 8 bytes short of a block, the length in bits.
Sha256Digest Sha256::finish() {
    const std::uint64_t bits = length_ * 8;
    block_[filled_++] = 0x80;
    // With 55 bytes held, the 0x80 byte makes 56 and the length still fits. With 56 it makes 57,
    // so this block is filled with zeros and the length goes into another one.
    if (filled_ > BLOCK_BYTES - LENGTH_BYTES) {
        std::memset(block_.data() + filled_, 0, BLOCK_BYTES - filled_);
        compress(block_.data());
        filled_ = 0;
    }
    std::memset(block_.data() + filled_, 0, BLOCK_BYTES - LENGTH_BYTES - filled_);
    // The length is stored high byte first: i = 0 puts its lowest byte at index 63.
    for (std::size_t i = 0; i < LENGTH_BYTES; ++i) {
        block_[BLOCK_BYTES - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    compress(block_.data());
    Sha256Digest digest{};
    for (std::size_t i = 0; i < digest.size(); ++i) {
        // Each state word yields four bytes, highest first: byte 5 is word 1 shifted right by 16.
        digest[i] = static_cast<std::uint8_t>(state_[i / 4] >> (24 - 8 * (i % 4)));
    }
    return digest;
}

Sha256Digest sha256(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish();
}

std::string hexDigits(const Sha256Digest& digest) {
    constexpr std::string_view HEX = "0123456789abcdef";
    std::string digits;
    for (const std::uint8_t byte : digest) {
        digits += HEX[byte >> 4U];
        digits += HEX[byte & 0x0FU];
    }
    return digits;
}

// Takes three bytes at a time as a 24-bit group and cuts it into four 6-bit digits. Empty input
// gives empty text.
std::string base64(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view ALPHABET =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = std::uint32_t{bytes[i]} << 16U;
        group |= count > 1 ? std::uint32_t{bytes[i + 1]} << 8U : 0U;
        group |= count > 2 ? std::uint32_t{bytes[i + 2]} : 0U;
        for (std::size_t sextet = 0; sextet < 4; ++sextet) {
            // A group of count bytes has count + 1 digits, then padding. The single byte 0x4D
            // gives the group 0x4D0000, digits 19 and 16, hence TQ==.
            text += sextet <= count ? ALPHABET[(group >> (18 - 6 * sextet)) & 0x3FU] : '=';
        }
    }
    return text;
}

}  // namespace copyspeed
