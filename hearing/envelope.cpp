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
    std::vector<Baseband> ring;
    Baseband sum;
    std::size_t next = 0;

    explicit MovingSum(std::size_t length) : ring(length) {}

    Baseband add(Baseband value) {
        sum.re += value.re - ring[next].re;
        sum.im += value.im - ring[next].im;
        ring[next] = value;
        next = next + 1 == ring.size() ? 0 : next + 1;
        return sum;
    }
};

// The mixer's phasor turns by multiplication; it is put back on the unit circle this often so
// that rounding never lets its magnitude drift.
constexpr std::uint64_t RENORMALISE_EVERY = 1024;
constexpr std::size_t LEVEL_BLOCK = 4096;

struct Filter {
    std::size_t first_length = 1;
    std::size_t second_length = 1;
    std::int32_t step = 1;
};

Filter filterOf(std::int32_t smoothing) {
    return {static_cast<std::size_t>(std::max(1, smoothing / 2)),
            static_cast<std::size_t>(std::max(1, smoothing - smoothing / 2)),
            std::max(1, smoothing / 32)};
}

// The mixer and the two moving sums, fed one sample at a time, a level kept every step.
class Follower {
  public:
    Follower(const Filter& filter, std::int32_t rate, double tone_hz, const LevelSink& sink)
        : first_(filter.first_length),
          second_(filter.second_length),
          step_(static_cast<std::uint64_t>(filter.step)),
          scale_(2.0 / static_cast<double>(filter.first_length * filter.second_length)),
          sink_(sink) {
        const double turn = -2.0 * std::numbers::pi * tone_hz / rate;
        rotate_re_ = std::cos(turn);
        rotate_im_ = std::sin(turn);
        levels_.reserve(LEVEL_BLOCK);
    }

    void add(double sample) {
        const Baseband smoothed =
            second_.add(first_.add({phasor_re_ * sample, phasor_im_ * sample}));
        if (--until_level_ == 0) {
            until_level_ = step_;
            levels_.push_back(static_cast<float>(
                std::sqrt(smoothed.re * smoothed.re + smoothed.im * smoothed.im) * scale_));
            if (levels_.size() == LEVEL_BLOCK) {
                flush();
            }
        }
        const double re = phasor_re_ * rotate_re_ - phasor_im_ * rotate_im_;
        phasor_im_ = phasor_re_ * rotate_im_ + phasor_im_ * rotate_re_;
        phasor_re_ = re;
        if (n_ % RENORMALISE_EVERY == 0) {
            const double magnitude = std::hypot(phasor_re_, phasor_im_);
            phasor_re_ /= magnitude;
            phasor_im_ /= magnitude;
        }
        ++n_;
    }

    void flush() {
        if (!levels_.empty()) {
            sink_(levels_);
            levels_.clear();
        }
    }

  private:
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
};

bool makeLevels(const Samples& samples, std::uint64_t length, double tone_hz, const Filter& filter,
                const LevelSink& sink) {
    Follower follower(filter, samples.rate, tone_hz, sink);
    const bool read = playFirst(samples, length, [&](std::span<const float> block, std::uint64_t) {
        for (const float sample : block) {
            follower.add(sample);
        }
    });
    if (!read) {
        return false;
    }
    // The filter's own length of silence after the end lets a last element's fall come out.
    for (std::size_t n = 0; n < filter.first_length + filter.second_length; ++n) {
        follower.add(0.0);
    }
    follower.flush();
    return true;
}

}  // namespace

Envelope followEnvelope(const Samples& samples, std::uint64_t length, double tone_hz,
                        std::int32_t smoothing, std::uint64_t held) {
    length = std::min(length, samples.count);
    const Filter filter = filterOf(smoothing);
    const auto step = static_cast<std::uint64_t>(filter.step);
    const std::uint64_t total = length + filter.first_length + filter.second_length;
    Envelope envelope;
    envelope.step = filter.step;
    envelope.count = (total + step - 1) / step;
    if (envelope.count > held) {
        envelope.play = [samples, length, tone_hz, filter](const LevelSink& sink) {
            return makeLevels(samples, length, tone_hz, filter, sink);
        };
        return envelope;
    }
    auto kept = std::make_shared<std::optional<std::vector<float>>>();
    envelope.play = [samples, length, tone_hz, filter, kept,
                     count = envelope.count](const LevelSink& sink) {
        if (!*kept) {
            std::vector<float> levels;
            levels.reserve(static_cast<std::size_t>(count));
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
