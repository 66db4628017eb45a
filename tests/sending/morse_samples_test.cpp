#include "sending/morse_samples.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <span>
#include <string_view>
#include <vector>

#include "copy/morse_code.hpp"
#include "sending/sine.hpp"

namespace copyspeed {
namespace {

// An exact non-negative fraction, in lowest terms.
struct Fraction {
    std::int64_t num = 0;
    std::int64_t den = 1;
};

Fraction reduced(std::int64_t num, std::int64_t den) {
    const std::int64_t common = std::gcd(num, den);
    return {num / common, den / common};
}

Fraction operator+(Fraction a, Fraction b) {
    return reduced((a.num * b.den) + (b.num * a.den), a.den * b.den);
}

Fraction operator*(std::int64_t k, Fraction a) {
    return reduced(k * a.num, a.den);
}

// round(t x rate), a half up.
std::int64_t sampleOf(Fraction t, std::int64_t rate) {
    return ((2 * t.num * rate) + t.den) / (2 * t.den);
}

struct Element {
    std::int64_t start;
    std::int64_t end;
};

struct Reference {
    std::vector<Element> elements;
    std::int64_t total = 0;
};

// The boundaries as the plain reading of the timing gives them: a unit of 1.2 / S seconds inside
// the characters, (60 S - 37.2 F) / (19 S F) for the 3 after a character, the 4 of a blank and
// the 4 at the end.
Reference referenceElements(std::string_view text, const SendingOptions& options) {
    const std::int64_t s = options.speed;
    const std::int64_t f = options.farnsworth;
    const Fraction unit = reduced(6, 5 * s);
    const Fraction gap_unit = reduced((300 * s) - (186 * f), 95 * s * f);
    Reference reference;
    Fraction t;
    for (const char character : text) {
        if (character == ' ') {
            t = t + (4 * gap_unit);
            continue;
        }
        const std::string_view code = findLegalCharacter(character)->code;
        for (std::size_t i = 0; i < code.size(); ++i) {
            if (i > 0) {
                t = t + unit;
            }
            const Fraction end = t + ((code[i] == '.' ? 1 : 3) * unit);
            reference.elements.push_back({sampleOf(t, options.rate), sampleOf(end, options.rate)});
            t = end;
        }
        t = t + (3 * gap_unit);
    }
    reference.total = sampleOf(t + (4 * gap_unit), options.rate);
    return reference;
}

// The exact value of sample n of an element, in long double.
long double referenceValue(const Element& element, std::int64_t n, const SendingOptions& options) {
    const long double pi = std::numbers::pi_v<long double>;
    long double rise = static_cast<long double>(options.rise) * options.rate / 1000;
    rise = std::min(rise, static_cast<long double>(element.end - element.start - 1) / 2);
    const auto r = [&](std::int64_t j) {
        if (rise <= 0 || static_cast<long double>(j) >= rise) {
            return 1.0L;
        }
        return (1 - std::cos(pi * static_cast<long double>(j) / rise)) / 2;
    };
    const long double envelope = std::min(r(n - element.start), r(element.end - 1 - n));
    return 16384 * envelope *
           std::sin(2 * pi * options.tone * static_cast<long double>(n - element.start) /
                    options.rate);
}

std::vector<std::int16_t> allSamples(std::string_view text, const SendingOptions& options,
                                     std::size_t block) {
    MorseSamples samples(text, options);
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> buffer(block);
    while (const std::size_t count = samples.read(buffer)) {
        all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
        if (count < block) {
            break;
        }
    }
    return all;
}

struct SendingCase {
    std::string_view text;
    SendingOptions options;
};

const SendingCase CASES[] = {
    {"PARIS PARIS", {20, 20, 600, 5, 48000}},
    {"PARIS", {25, 10, 600, 5, 48000}},
    // Elements shorter than two rises: R shortened to (b - a - 1) / 2.
    {"5?", {100, 100, 3999, 20, 8000}},
    {" E T ", {7, 5, 1234, 3, 44100}},
    {"a/,.", {13, 13, 997, 0, 22050}},
    {"0x", {60, 31, 440, 7, 192000}},
};

// The digests of CASES 0, 2, 3 and 5 (TheSameSamplesOnEveryPlatform).
constexpr std::uint64_t DIGESTS[] = {
    3763258912984676229ULL,
    14676604534825846102ULL,
    1310110379329153703ULL,
    17970843413187108635ULL,
};

TEST(MorseSamplesTest, BoundariesAndSamplesAgainstTheExactValues) {
    for (const SendingCase& c : CASES) {
        const Reference reference = referenceElements(c.text, c.options);
        const std::vector<std::int16_t> samples = allSamples(c.text, c.options, 4096);
        ASSERT_EQ(static_cast<std::int64_t>(samples.size()), reference.total) << c.text;
        std::vector<long double> exact(samples.size(), 0.0L);
        for (const Element& element : reference.elements) {
            for (std::int64_t n = element.start; n < element.end; ++n) {
                exact[static_cast<std::size_t>(n)] = referenceValue(element, n, c.options);
            }
        }
        std::size_t rounded_otherwise = 0;
        for (std::size_t n = 0; n < samples.size(); ++n) {
            const long double error = std::fabs(samples[n] - exact[n]);
            ASSERT_LE(error, 1.0L) << c.text << " sample " << n;
            if (samples[n] != std::lround(exact[n])) {
                ++rounded_otherwise;
            }
        }
        // Only a value within a hair of a half may round the other way.
        EXPECT_LE(rounded_otherwise, samples.size() / 10000) << c.text;
    }
}

TEST(MorseSamplesTest, ElementsStartAndEndOnTheirBoundaries) {
    for (const SendingCase& c : CASES) {
        const Reference reference = referenceElements(c.text, c.options);
        const std::vector<std::int16_t> samples = allSamples(c.text, c.options, 4096);
        ASSERT_EQ(static_cast<std::int64_t>(samples.size()), reference.total) << c.text;
        // Silence between the elements, and every element sounds.
        std::int64_t silent_from = 0;
        for (const Element& element : reference.elements) {
            for (std::int64_t n = silent_from; n < element.start; ++n) {
                ASSERT_EQ(samples[static_cast<std::size_t>(n)], 0) << c.text << " " << n;
            }
            std::int16_t loudest = 0;
            for (std::int64_t n = element.start; n < element.end; ++n) {
                loudest = std::max<std::int16_t>(
                    loudest,
                    static_cast<std::int16_t>(std::abs(samples[static_cast<std::size_t>(n)])));
            }
            EXPECT_GT(loudest, 0) << c.text << " element at " << element.start;
            silent_from = element.end;
        }
        for (auto n = static_cast<std::size_t>(silent_from); n < samples.size(); ++n) {
            ASSERT_EQ(samples[n], 0) << c.text << " " << n;
        }
    }
    // Without a leading blank the first element starts at sample 0.
    EXPECT_EQ(referenceElements("E", CASES[0].options).elements.front().start, 0);
}

TEST(MorseSamplesTest, TheSameSamplesInBlocksOfAnySize) {
    const SendingCase& c = CASES[3];
    const std::vector<std::int16_t> whole = allSamples(c.text, c.options, 1 << 20);
    for (const std::size_t block : {1, 7, 1000, 4096}) {
        EXPECT_EQ(allSamples(c.text, c.options, block), whole) << block;
    }
}

TEST(MorseSamplesTest, TheWorkedExample) {
    const SendingOptions options{20, 20, 600, 5, 48000};
    const MorseSamples samples("PARIS PARIS", options);
    EXPECT_EQ(samples.total(), 288000);
    // One unit is 2880 samples: P starts with a dot from 0 to 2880, its rise 240 samples.
    const std::vector<std::int16_t> all = allSamples("PARIS PARIS", options, 4096);
    EXPECT_EQ(all[0], 0);
    EXPECT_EQ(all[2880], 0);
    // Full envelope in the middle of the dot: 16384 sin(2 pi 600 n / 48000), period 80.
    EXPECT_EQ(all[1440 + 20], 16384);
    EXPECT_EQ(all[1440 + 60], -16384);
    EXPECT_EQ(all[1440 + 10], 11585);  // 16384 / sqrt 2 = 11585.24
}

TEST(MorseSamplesTest, ToneSampleRoundsHalfAwayFromZero) {
    const std::int64_t half = ONE_Q62 / 2;
    EXPECT_EQ(toneSample(ONE_Q62, ONE_Q62), 16384);
    EXPECT_EQ(toneSample(ONE_Q62, -ONE_Q62), -16384);
    // 16384 x 2^-15 = 0.5 exactly: away from zero both ways.
    EXPECT_EQ(toneSample(ONE_Q62, ONE_Q62 >> 15), 1);
    EXPECT_EQ(toneSample(ONE_Q62, -(ONE_Q62 >> 15)), -1);
    EXPECT_EQ(toneSample(half, (ONE_Q62 >> 15) - 1), 0);
    EXPECT_EQ(toneSample(0, ONE_Q62), 0);
}

// FNV-1a over the samples' bytes, little-endian as the file holds them.
std::uint64_t digest(const std::vector<std::int16_t>& samples) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const std::int16_t sample : samples) {
        const auto bits = static_cast<std::uint16_t>(sample);
        for (const std::uint64_t byte : {bits & 0xFFU, static_cast<unsigned>(bits >> 8U)}) {
            hash = (hash ^ byte) * 0x100000001B3ULL;
        }
    }
    return hash;
}

// The samples come from integers alone, so they are the same bits on every platform: the digests
// recorded from the x86-64 build hold for the aarch64, Windows and WebAssembly builds of this test.
TEST(MorseSamplesTest, TheSameSamplesOnEveryPlatform) {
    const struct {
        std::size_t sending;
        std::uint64_t digest;
    } cases[] = {
        {0, DIGESTS[0]},
        {2, DIGESTS[1]},
        {3, DIGESTS[2]},
        {5, DIGESTS[3]},
    };
    for (const auto& c : cases) {
        const SendingCase& sending = CASES[c.sending];
        EXPECT_EQ(digest(allSamples(sending.text, sending.options, 4096)), c.digest)
            << sending.text;
    }
}

}  // namespace
}  // namespace copyspeed
