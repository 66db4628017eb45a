/*
 * Turns a recording into the strength of one tone over time. `followEnvelope` reads no samples
 * itself: it works out the filter and the number of levels, and returns an envelope whose `play`
 * does the work when called. A play runs `makeLevels`, which feeds the samples and then a tail of
 * silence through a `Follower`, and that passes finished levels to the sink in blocks. A short
 * envelope keeps its levels after the first successful play; a long one is computed afresh each
 * time. The level count worked out beforehand must agree with what the follower emits.
 */
#include "hearing/envelope.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

namespace copyspeed {
namespace {

// A point of the mixed-down signal. Plain doubles rather than std::complex, whose product checks
// for infinities at every sample.
struct Baseband {
    double re = 0.0;
    double im = 0.0;
};

// A moving sum of `length` values, the values kept in a ring.
struct MovingSum {
    // Starts as zeros, so the first values are summed as if silence came before them.
    std::vector<Baseband> ring;
    Baseband sum;
    std::size_t next = 0;

    explicit MovingSum(std::size_t length) : ring(length) {}
};

// The mixer's phasor turns by multiplication; it is put back on the unit circle this often so
// that rounding never lets its magnitude drift.
constexpr std::uint64_t RENORMALISE_EVERY = 1024;
constexpr std::size_t LEVEL_BLOCK = 4096;

// The lengths of the two moving sums and the spacing of the levels, all in samples and at least 1.
struct Filter {
    std::size_t first_length = 1;
    std::size_t second_length = 1;
    std::int32_t step = 1;
};

// The halves add up to `smoothing` even when it is odd: 65 gives 32 and 33, with a level every 2
// samples. Below 64 the step is 1.
Filter filterOf(std::int32_t smoothing) {
    return {static_cast<std::size_t>(std::max(1, smoothing / 2)),
            static_cast<std::size_t>(std::max(1, smoothing - smoothing / 2)),
            std::max(1, smoothing / 32)};
}

// The mixer and the two moving sums, fed a block of samples at a time, a level kept every step.
// The loop works on copies of the state, which the compiler can keep in registers.
class Follower {
  public:
    // A tone of amplitude A mixes down to a constant of magnitude A/2, and the sums multiply it by
    // both lengths. The scale 2 / (first * second) undoes both, so a level reads as A. `sink` is
    // held by reference and must outlive the follower.
    Follower(const Filter& filter, std::int32_t rate, double tone_hz, const LevelSink& sink)
        : first_(filter.first_length),
          second_(filter.second_length),
          step_(static_cast<std::uint64_t>(filter.step)),
          scale_(2.0 / static_cast<double>(filter.first_length * filter.second_length)),
          sink_(sink),
          levels_(LEVEL_BLOCK) {
        // The phasor's turn per sample, negative so that the tone lands on 0 Hz.
        const double turn = -2.0 * std::numbers::pi * tone_hz / rate;
        rotate_re_ = std::cos(turn);
        rotate_im_ = std::sin(turn);
    }

    void add(std::span<const float> samples) {
        run(samples.size(), [samples](std::size_t index) -> double { return samples[index]; });
    }

    void addSilence(std::size_t count) {
        run(count, [](std::size_t) { return 0.0; });
    }

    // Hands over a partly filled block too; without a last call the final levels would stay in the
    // buffer.
    void flush() {
        if (kept_ > 0) {
            sink_(std::span<const float>(levels_.data(), kept_));
            kept_ = 0;
        }
    }

  private:
    // The state is copied back at the end, so a recording split into blocks of whatever size gives
    // the same levels as one run.
    template <typename SampleAt>
    void run(std::size_t count, const SampleAt& sample_at) {
        Baseband first_sum = first_.sum;
        Baseband second_sum = second_.sum;
        std::size_t first_next = first_.next;
        std::size_t second_next = second_.next;
        Baseband* const first_ring = first_.ring.data();
        Baseband* const second_ring = second_.ring.data();
        const std::size_t first_size = first_.ring.size();
        const std::size_t second_size = second_.ring.size();
        double phasor_re = phasor_re_;
        double phasor_im = phasor_im_;
        std::uint64_t n = n_;
        std::uint64_t until_level = until_level_;
        for (std::size_t index = 0; index < count; ++index) {
            const double sample = sample_at(index);
            const Baseband mixed{phasor_re * sample, phasor_im * sample};
            // Adds the new value and takes off the one from a full ring length ago, so the cost
            // does not depend on the length. The old value must be used before it is overwritten.
            first_sum.re += mixed.re - first_ring[first_next].re;
            first_sum.im += mixed.im - first_ring[first_next].im;
            first_ring[first_next] = mixed;
            first_next = first_next + 1 == first_size ? 0 : first_next + 1;
            second_sum.re += first_sum.re - second_ring[second_next].re;
            second_sum.im += first_sum.im - second_ring[second_next].im;
            second_ring[second_next] = first_sum;
            second_next = second_next + 1 == second_size ? 0 : second_next + 1;
            if (--until_level == 0) {
                until_level = step_;
                // `kept_` and `levels_` are used as members, not as local copies, because `flush`
                // reads and resets them in mid-loop.
                levels_[kept_++] = static_cast<float>(
                    std::sqrt(second_sum.re * second_sum.re + second_sum.im * second_sum.im) *
                    scale_);
                if (kept_ == LEVEL_BLOCK) {
                    flush();
                }
            }
            // A complex product; the new real part waits in `re` because the imaginary part still
            // needs the old one.
            const double re = phasor_re * rotate_re_ - phasor_im * rotate_im_;
            phasor_im = phasor_re * rotate_im_ + phasor_im * rotate_re_;
            phasor_re = re;
            if (n % RENORMALISE_EVERY == 0) {
                const double magnitude = std::hypot(phasor_re, phasor_im);
                phasor_re /= magnitude;
                phasor_im /= magnitude;
            }
            ++n;
        }
        first_.sum = first_sum;
        second_.sum = second_sum;
        first_.next = first_next;
        second_.next = second_next;
        phasor_re_ = phasor_re;
        phasor_im_ = phasor_im;
        n_ = n;
        until_level_ = until_level;
    }

    MovingSum first_;
    MovingSum second_;
    std::uint64_t step_;
    double scale_;
    const LevelSink& sink_;
    double rotate_re_ = 1.0;
    double rotate_im_ = 0.0;
    double phasor_re_ = 1.0;
    double phasor_im_ = 0.0;
    std::uint64_t n_ = 0;
    std::uint64_t until_level_ = 1;  // a level at every step-th sample, from the first
    std::vector<float> levels_;
    std::size_t kept_ = 0;
};

// On a failed read the sink may already have received some blocks, so a caller must discard them
// when this returns false.
bool makeLevels(const Samples& samples, std::uint64_t length, double tone_hz, const Filter& filter,
                const LevelSink& sink) {
    Follower follower(filter, samples.rate, tone_hz, sink);
    const bool read = playFirst(
        samples, length, [&](std::span<const float> block, std::uint64_t) { follower.add(block); });
    if (!read) {
        return false;
    }
    // The filter's own length of silence after the end lets a last element's fall come out.
    follower.addSilence(filter.first_length + filter.second_length);
    follower.flush();
    return true;
}

}  // namespace

Envelope followEnvelope(const Samples& samples, std::uint64_t length, double tone_hz,
                        std::int32_t smoothing, std::uint64_t held) {
    // Clamped first, so that the count below is based on samples that exist.
    length = std::min(length, samples.count);
    const Filter filter = filterOf(smoothing);
    const auto step = static_cast<std::uint64_t>(filter.step);
    const std::uint64_t total = length + filter.first_length + filter.second_length;
    Envelope envelope;
    envelope.step = filter.step;
    // Rounded up, since levels fall on samples 0, step, 2 * step and so on: 1000 samples at step 3
    // give 334 levels, the last at sample 999.
    envelope.count = (total + step - 1) / step;
    if (envelope.count > held) {
        envelope.play = [samples, length, tone_hz, filter](const LevelSink& sink) {
            return makeLevels(samples, length, tone_hz, filter, sink);
        };
        return envelope;
    }
    envelope.held = true;
    // Shared by all copies of the envelope's `play`, so a play through one copy fills it for the
    // others.
    auto kept = std::make_shared<std::optional<std::vector<float>>>();
    envelope.play = [samples, length, tone_hz, filter, kept,
                     count = envelope.count](const LevelSink& sink) {
        if (!*kept) {
            std::vector<float> levels;
            levels.reserve(static_cast<std::size_t>(count));
            // Levels gather in a local vector and are stored only after a complete read. A failed
            // play thus gives the sink nothing, and the next play reads the recording again.
            if (!makeLevels(samples, length, tone_hz, filter, [&](std::span<const float> part) {
                    levels.insert(levels.end(), part.begin(), part.end());
                })) {
                return false;
            }
            *kept = std::move(levels);
        }
        sink(**kept);
        return true;
    };
    return envelope;
}

}  // namespace copyspeed
