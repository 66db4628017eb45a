#include "hearing/tone_search.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace copyspeed {
namespace {

// The strongest frequency must carry this many times the median power of the band.
constexpr double TONE_PROMINENCE = 12.0;
constexpr std::size_t COARSE_BLOCKS = 128;
constexpr std::size_t FINE_BLOCKS = 48;

// Blocks of `length` samples, at most `most` of them, spread evenly over the recording, with
// their mean removed (a DC offset is no tone) and a Hann window applied.
std::vector<std::vector<double>> windowedBlocks(std::span<const float> samples, std::size_t length,
                                                std::size_t most) {
    std::vector<std::vector<double>> blocks;
    if (samples.empty()) {
        return blocks;
    }
    length = std::min(length, samples.size());
    const std::size_t available = samples.size() / length;
    const std::size_t count = std::min(most, available);
    const std::size_t spare = samples.size() - count * length;
    std::vector<double> window(length);
    for (std::size_t n = 0; n < length; ++n) {
        window[n] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) /
                                         static_cast<double>(length));
    }
    for (std::size_t block = 0; block < count; ++block) {
        const std::size_t start = block * length + (count > 1 ? spare * block / (count - 1) : 0);
        const auto part = samples.subspan(start, length);
        double mean = 0.0;
        for (const float sample : part) {
            mean += sample;
        }
        mean /= static_cast<double>(length);
        std::vector<double> values(length);
        for (std::size_t n = 0; n < length; ++n) {
            values[n] = (part[n] - mean) * window[n];
        }
        blocks.push_back(std::move(values));
    }
    return blocks;
}

// Goertzel's algorithm: the power of one frequency in a block.
double goertzelPower(const std::vector<double>& block, double cycles_per_sample) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * cycles_per_sample);
    double previous = 0.0;
    double before = 0.0;
    for (const double value : block) {
        const double current = value + coefficient * previous - before;
        before = previous;
        previous = current;
    }
    return previous * previous + before * before - coefficient * previous * before;
}

std::vector<double> summedPowers(const std::vector<std::vector<double>>& blocks,
                                 const std::vector<double>& frequencies, double rate) {
    std::vector<double> powers(frequencies.size(), 0.0);
    for (std::size_t index = 0; index < frequencies.size(); ++index) {
        for (const auto& block : blocks) {
            powers[index] += goertzelPower(block, frequencies[index] / rate);
        }
    }
    return powers;
}

std::vector<double> frequencyGrid(double low, double high, double step) {
    std::vector<double> grid;
    for (double frequency = low; frequency <= high; frequency += step) {
        grid.push_back(frequency);
    }
    return grid;
}

}  // namespace

std::optional<double> findTone(std::span<const float> samples, std::int32_t rate) {
    const double hz = rate;
    const double top = std::min(TONE_MAX_HZ, 0.45 * hz);
    if (samples.size() < static_cast<std::size_t>(hz * 0.025) || top <= TONE_MIN_HZ) {
        return std::nullopt;
    }

    // Coarse: 40 Hz bins, searched at half-bin steps over the whole band.
    const auto coarse_length = static_cast<std::size_t>(std::lround(hz * 0.025));
    const auto coarse_blocks = windowedBlocks(samples, coarse_length, COARSE_BLOCKS);
    const double bin = hz / static_cast<double>(coarse_length);
    const auto coarse_grid = frequencyGrid(TONE_MIN_HZ, top, bin / 2.0);
    const auto coarse = summedPowers(coarse_blocks, coarse_grid, hz);
    const auto strongest = std::max_element(coarse.begin(), coarse.end());
    std::vector<double> sorted = coarse;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    if (*strongest <= 0.0 || *strongest < TONE_PROMINENCE * median) {
        return std::nullopt;
    }
    const double coarse_peak = coarse_grid[strongest - coarse.begin()];

    // Fine: 5 Hz bins at 1 Hz steps within two coarse bins of the peak.
    const auto fine_length = static_cast<std::size_t>(std::lround(hz * 0.2));
    const auto fine_blocks = windowedBlocks(samples, fine_length, FINE_BLOCKS);
    const double low = std::max(TONE_MIN_HZ, std::floor(coarse_peak - 2.0 * bin));
    const double high = std::min(top, std::ceil(coarse_peak + 2.0 * bin));
    const auto fine_grid = frequencyGrid(low, high, 1.0);
    const auto fine = summedPowers(fine_blocks, fine_grid, hz);
    const auto peak =
        static_cast<std::size_t>(std::max_element(fine.begin(), fine.end()) - fine.begin());
    double frequency = fine_grid[peak];
    if (peak > 0 && peak + 1 < fine.size()) {
        const double left = fine[peak - 1];
        const double middle = fine[peak];
        const double right = fine[peak + 1];
        const double curvature = left - 2.0 * middle + right;
        if (curvature < 0.0) {
            frequency += 0.5 * (left - right) / curvature;
        }
    }
    return std::clamp(frequency, TONE_MIN_HZ, top);
}

double refineTone(std::span<const float> samples, std::int32_t rate, double tone_hz,
                  std::span<const Mark> marks) {
    // Some 5 ms, and a whole number of periods of the image at twice the tone that the mixing
    // leaves, so that the image sums to nothing in each segment and turns no phase.
    const double image_period = rate / (2.0 * tone_hz);
    const double periods = std::max(1.0, std::round(0.005 * rate / image_period));
    const auto segment =
        static_cast<std::size_t>(std::max(1L, std::lround(periods * image_period)));
    const double turn = -2.0 * std::numbers::pi * tone_hz / rate;
    const double rotate_re = std::cos(turn);
    const double rotate_im = std::sin(turn);
    double pair_re = 0.0;
    double pair_im = 0.0;
    for (const Mark& mark : marks) {
        const auto first = static_cast<std::size_t>(std::max(0.0, std::ceil(mark.start)));
        const auto last =
            std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, mark.end)));
        double phasor_re = 1.0;
        double phasor_im = 0.0;
        double previous_re = 0.0;
        double previous_im = 0.0;
        bool have_previous = false;
        for (std::size_t start = first; start + segment <= last; start += segment) {
            double sum_re = 0.0;
            double sum_im = 0.0;
            for (std::size_t n = start; n < start + segment; ++n) {
                sum_re += phasor_re * samples[n];
                sum_im += phasor_im * samples[n];
                const double re = phasor_re * rotate_re - phasor_im * rotate_im;
                phasor_im = phasor_re * rotate_im + phasor_im * rotate_re;
                phasor_re = re;
            }
            if (have_previous) {
                pair_re += sum_re * previous_re + sum_im * previous_im;
                pair_im += sum_im * previous_re - sum_re * previous_im;
            }
            previous_re = sum_re;
            previous_im = sum_im;
            have_previous = true;
        }
    }
    if (pair_re == 0.0 && pair_im == 0.0) {
        return tone_hz;
    }
    const double error = std::atan2(pair_im, pair_re) * rate /
                         (2.0 * std::numbers::pi * static_cast<double>(segment));
    return std::clamp(tone_hz + error, TONE_MIN_HZ, TONE_MAX_HZ);
}

}  // namespace copyspeed
