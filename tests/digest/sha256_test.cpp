/*
 * Checks sha256, the piecewise Sha256 object and base64 against published answers and against each
 * other. The one-shot digests are pinned to known values, and the piecewise test then takes sha256
 * as its reference. There a new Sha256 object is built for each run, fed by repeated update calls
 * and read once by finish.
 */
#include "digest/sha256.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace copyspeed {
namespace {

TEST(Sha256Test, TheStandardsExamples) {
    // FIPS 180-4's examples (NIST's "SHA256.pdf", "SHA256_2.pdf") and the empty and the
    // million-a messages of its test vectors.
    const struct {
        std::string message;
        std::string_view digest;
    } cases[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
         "lmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hexDigits(sha256(c.message)), c.digest) << c.message.size() << " bytes";
    }
}

TEST(Sha256Test, PiecesGiveTheDigestOfTheWhole) {
    // Around the padding's edges (55, 56 and 64 bytes) and across blocks, in pieces of every size.
    std::string message;
    for (int i = 0; i < 200; ++i) {
        // 37 is odd, so the 200 values all differ modulo 256, and a byte hashed out of place
        // changes the message.
        message += static_cast<char>(i * 37 + 11);
    }
    // A 55-byte message plus the marker byte and the 8-byte length fills one 64-byte block
    // exactly; 56 bytes need a second.
    for (const std::size_t size : {0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 200}) {
        const std::string_view whole = std::string_view(message).substr(0, size);
        const Sha256Digest expected = sha256(whole);
        for (std::size_t piece = 1; piece <= 70; piece += 23) {
            Sha256 hash;
            for (std::size_t at = 0; at < whole.size(); at += piece) {
                // substr shortens the last piece: 55 bytes in pieces of 24 go in as 24, 24 and 7.
                // At size 0 the loop is skipped and finish runs without an update.
                hash.update(whole.substr(at, piece));
            }
            EXPECT_EQ(hash.finish(), expected) << size << " bytes in pieces of " << piece;
        }
    }
}

TEST(Sha256Test, Base64OfRfc4648) {
    // RFC 4648, section 10.
    const struct {
        std::string_view bytes;
        std::string_view text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(base64(bytes), c.text) << c.bytes;
    }
    const Sha256Digest digest = sha256("abc");
    // 32 bytes are ten groups of three with two left over, hence 44 characters with one padding
    // sign.
    EXPECT_EQ(base64(digest), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
}

}  // namespace
}  // namespace copyspeed
