#include "hearing/envelope.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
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
constexpr std::size_t RENORMALISE_EVERY = 1024;

}  // namespace

Envelope followEnvelope(std::span<const float> samples, std::int32_t rate, double tone_hz,
                        std::int32_t smoothing) {
    const auto first_length = static_cast<std::size_t>(std::max(1, smoothing / 2));
    const auto second_length = static_cast<std::size_t>(std::max(1, smoothing - smoothing / 2));
    Envelope envelope;
    envelope.step = std::max(1, smoothing / 32);
    const auto step = static_cast<std::size_t>(envelope.step);
    // The filter's own length of silence after the end lets a last element's fall come out.
    const std::size_t total = samples.size() + first_length + second_length;
    envelope.levels.reserve(total / step + 1);
    const double scale = 2.0 / static_cast<double>(first_length * second_length);

    const double turn = -2.0 * std::numbers::pi * tone_hz / rate;
    const double rotate_re = std::cos(turn);
    const double rotate_im = std::sin(turn);
    double phasor_re = 1.0;
    double phasor_im = 0.0;
    MovingSum first(first_length);
    MovingSum second(second_length);
    for (std::size_t n = 0; n < total; ++n) {
        const double sample = n < samples.size() ? samples[n] : 0.0;
        const Baseband smoothed = second.add(first.add({phasor_re * sample, phasor_im * sample}));
        if (n % step == 0) {
            envelope.levels.push_back(static_cast<float>(
                std::sqrt(smoothed.re * smoothed.re + smoothed.im * smoothed.im) * scale));
        }
        const double re = phasor_re * rotate_re - phasor_im * rotate_im;
        phasor_im = phasor_re * rotate_im + phasor_im * rotate_re;
        phasor_re = re;
        if (n % RENORMALISE_EVERY == 0) {
            const double magnitude = std::hypot(phasor_re, phasor_im);
            phasor_re /= magnitude;
            phasor_im /= magnitude;
        }
    }
    return envelope;
}

}  // namespace copyspeed
