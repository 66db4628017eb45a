/*
 * Checks the bytes of a WAV header twice: whole, for an ordinary mono length, and field by field,
 * for the longest one the format's sizes can hold. Both tests compare against bytes written out by
 * hand, lowest byte first, so a swapped byte order shows as well as a wrong size.
 */
#include "sending/wav_header.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace copyspeed {
namespace {

TEST(WavHeaderTest, CanonicalPcm16Mono) {
    // 288000 samples at 48000: data 576000 = 0x0008CA00, RIFF 576036 = 0x0008CA24.
    const std::array<std::uint8_t, WAV_HEADER_SIZE> expected = {
        'R',  'I',  'F',  'F',  0x24, 0xCA, 0x08, 0x00, 'W',  'A',  'V',  'E',  'f',  'm',  't',
        ' ',  0x10, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x80, 0xBB, 0x00, 0x00, 0x00, 0x77,
        0x01, 0x00, 0x02, 0x00, 0x10, 0x00, 'd',  'a',  't',  'a',  0x00, 0xCA, 0x08, 0x00,
    };
    EXPECT_EQ(wavHeader(288000, 48000), expected);
}

TEST(WavHeaderTest, SizesAtTheFormatsLimit) {
    const auto header = wavHeader(WAV_SAMPLE_LIMIT, 192000);
    // 36 + 2N = 4294967295 - 1: the largest even data size the 32-bit field can follow.
    EXPECT_EQ(WAV_SAMPLE_LIMIT, 2147483629);
    // The data size is 2 * 2147483629 = 4294967258 = 0xFFFFFFDA, and the RIFF size is 36 more,
    // 0xFFFFFFFE.
    const std::array<std::uint8_t, 4> riff = {header[4], header[5], header[6], header[7]};
    EXPECT_EQ(riff, (std::array<std::uint8_t, 4>{0xFE, 0xFF, 0xFF, 0xFF}));
    const std::array<std::uint8_t, 4> data = {header[40], header[41], header[42], header[43]};
    EXPECT_EQ(data, (std::array<std::uint8_t, 4>{0xDA, 0xFF, 0xFF, 0xFF}));
    // 192000 a second, 384000 bytes a second.
    EXPECT_EQ(header[24] | (header[25] << 8) | (header[26] << 16), 192000);
    EXPECT_EQ(header[28] | (header[29] << 8) | (header[30] << 16), 384000);
}

}  // namespace
}  // namespace copyspeed
