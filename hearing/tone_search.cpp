#include "hearing/tone_search.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

namespace copyspeed {
namespace {

// The strongest frequency must carry this many times the median power of the band.
constexpr double TONE_PROMINENCE = 12.0;
constexpr std::size_t COARSE_BLOCKS = 128;
constexpr std::size_t FINE_BLOCKS = 48;

// Where the blocks of `length` samples lie, at most `most` of them, spread evenly over the
// recording.
std::vector<std::uint64_t> blockStarts(std::uint64_t count, std::uint64_t length,
                                       std::uint64_t most) {
    std::vector<std::uint64_t> starts;
    if (count == 0) {
        return starts;
    }
    length = std::min(length, count);
    const std::uint64_t available = count / length;
    const std::uint64_t blocks = std::min(most, available);
    const std::uint64_t spare = count - blocks * length;
    for (std::uint64_t block = 0; block < blocks; ++block) {
        starts.push_back(block * length + (blocks > 1 ? spare * block / (blocks - 1) : 0));
    }
    return starts;
}

// The samples of blocks of one length, taken from the recording as it plays.
struct BlockTaker {
    std::vector<std::uint64_t> starts;
    std::size_t length = 0;
    std::vector<std::vector<float>> blocks;

    void take(std::span<const float> part, std::uint64_t at) {
        const std::uint64_t end = at + part.size();
        for (std::size_t block = 0; block < starts.size(); ++block) {
            const std::uint64_t from = std::max(at, starts[block]);
            const std::uint64_t to = std::min(end, starts[block] + length);
            if (from < to) {
                auto& samples = blocks[block];
                samples.insert(samples.end(), part.begin() + static_cast<std::ptrdiff_t>(from - at),
                               part.begin() + static_cast<std::ptrdiff_t>(to - at));
            }
        }
    }
};

BlockTaker blockTaker(std::uint64_t count, std::size_t length, std::size_t most) {
    BlockTaker taker;
    taker.starts = blockStarts(count, length, most);
    taker.length = static_cast<std::size_t>(std::min<std::uint64_t>(length, count));
    taker.blocks.resize(taker.starts.size());
    return taker;
}

// The blocks with their mean removed (a DC offset is no tone) and a Hann window applied.
std::vector<std::vector<double>> windowedBlocks(const BlockTaker& taker) {
    std::vector<std::vector<double>> blocks;
    const std::size_t length = taker.length;
    std::vector<double> window(length);
    for (std::size_t n = 0; n < length; ++n) {
        window[n] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) /
                                         static_cast<double>(length));
    }
    for (const auto& part : taker.blocks) {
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

// Goertzel's algorithm: the power of each of GOERTZEL_LANES frequencies in a block, side by side
// in one loop (each frequency's recurrence is its own, as if alone; the lanes only let the
// processor work on them at once).
constexpr std::size_t GOERTZEL_LANES = 4;
using Lanes = std::array<double, GOERTZEL_LANES>;

Lanes goertzelPowers(const std::vector<double>& block, const Lanes& coefficient) {
    Lanes previous{};
    Lanes before{};
    for (const double value : block) {
        for (std::size_t lane = 0; lane < GOERTZEL_LANES; ++lane) {
            const double current = value + coefficient[lane] * previous[lane] - before[lane];
            before[lane] = previous[lane];
            previous[lane] = current;
        }
    }
    Lanes powers{};
    for (std::size_t lane = 0; lane < GOERTZEL_LANES; ++lane) {
        powers[lane] = previous[lane] * previous[lane] + before[lane] * before[lane] -
                       coefficient[lane] * previous[lane] * before[lane];
    }
    return powers;
}

// Each frequency's power summed over the blocks in their order.
std::vector<double> summedPowers(const std::vector<std::vector<double>>& blocks,
                                 const std::vector<double>& frequencies, double rate) {
    std::vector<double> powers(frequencies.size(), 0.0);
    for (std::size_t first = 0; first < frequencies.size(); first += GOERTZEL_LANES) {
        const std::size_t lanes = std::min(GOERTZEL_LANES, frequencies.size() - first);
        Lanes coefficient{};
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            const double cycles_per_sample = frequencies[first + lane] / rate;
            coefficient[lane] = 2.0 * std::cos(2.0 * std::numbers::pi * cycles_per_sample);
        }
        for (const auto& block : blocks) {
            const Lanes block_powers = goertzelPowers(block, coefficient);
            for (std::size_t lane = 0; lane < lanes; ++lane) {
                powers[first + lane] += block_powers[lane];
            }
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

ToneSearch findTone(const Samples& samples) {
    const double hz = samples.rate;
    const double top = std::min(TONE_MAX_HZ, 0.45 * hz);
    if (samples.count < static_cast<std::uint64_t>(hz * 0.025) || top <= TONE_MIN_HZ) {
        return {};
    }

    // The blocks of both passes, taken in one play of the recording.
    const auto coarse_length = static_cast<std::size_t>(std::lround(hz * 0.025));
    const auto fine_length = static_cast<std::size_t>(std::lround(hz * 0.2));
    BlockTaker coarse_taker = blockTaker(samples.count, coarse_length, COARSE_BLOCKS);
    BlockTaker fine_taker = blockTaker(samples.count, fine_length, FINE_BLOCKS);
    if (!playFirst(samples, samples.count, [&](std::span<const float> part, std::uint64_t at) {
            coarse_taker.take(part, at);
            fine_taker.take(part, at);
        })) {
        return {false, std::nullopt};
    }

    // Coarse: 40 Hz bins, searched at half-bin steps over the whole band.
    const auto coarse_blocks = windowedBlocks(coarse_taker);
    const double bin = hz / static_cast<double>(coarse_length);
    const auto coarse_grid = frequencyGrid(TONE_MIN_HZ, top, bin / 2.0);
    const auto coarse = summedPowers(coarse_blocks, coarse_grid, hz);
    const auto strongest = std::max_element(coarse.begin(), coarse.end());
    std::vector<double> sorted = coarse;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    if (*strongest <= 0.0 || *strongest < TONE_PROMINENCE * median) {
        return {};
    }
    const double coarse_peak = coarse_grid[strongest - coarse.begin()];

    // Fine: 5 Hz bins at 1 Hz steps within two coarse bins of the peak.
    const auto fine_blocks = windowedBlocks(fine_taker);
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
    return {true, std::clamp(frequency, TONE_MIN_HZ, top)};
}

namespace {

// One mark's turn from segment to segment, summed as the mark's samples go by: each mark turns
// its own phasor from its first sample, as if it were alone.
struct MarkTurn {
    std::uint64_t next = 0;  // the next sample to take
    std::uint64_t end = 0;   // the end of its last whole segment
    std::size_t in_segment = 0;
    double phasor_re = 1.0;
    double phasor_im = 0.0;
    double sum_re = 0.0;
    double sum_im = 0.0;
    double previous_re = 0.0;
    double previous_im = 0.0;
    bool have_previous = false;
    std::vector<std::pair<double, double>> pairs;  // what it adds to the pair sum, in order
};

}  // namespace

std::optional<double> refineTone(const Samples& samples, double tone_hz,
                                 std::span<const Mark> marks) {
    const std::int32_t rate = samples.rate;
    // Some 5 ms, and a whole number of periods of the image at twice the tone that the mixing
    // leaves, so that the image sums to nothing in each segment and turns no phase.
    const double image_period = rate / (2.0 * tone_hz);
    const double periods = std::max(1.0, std::round(0.005 * rate / image_period));
    const auto segment =
        static_cast<std::size_t>(std::max(1L, std::lround(periods * image_period)));
    const double turn = -2.0 * std::numbers::pi * tone_hz / rate;
    const double rotate_re = std::cos(turn);
    const double rotate_im = std::sin(turn);

    // The marks' segments may overlap when two marks' edges meet: each mark sums its own, and
    // what it adds to the pair sum is added in the order of the marks.
    std::vector<MarkTurn> turns(marks.size());
    std::uint64_t last_end = 0;
    for (std::size_t index = 0; index < marks.size(); ++index) {
        const auto first = static_cast<std::uint64_t>(std::max(0.0, std::ceil(marks[index].start)));
        const auto last =
            std::min(samples.count, static_cast<std::uint64_t>(std::max(0.0, marks[index].end)));
        const std::uint64_t whole = last > first ? (last - first) / segment : 0;
        turns[index].next = first;
        turns[index].end = first + whole * segment;
        last_end = std::max(last_end, turns[index].end);
    }
    double pair_re = 0.0;
    double pair_im = 0.0;
    std::size_t added = 0;  // the marks whose pairs are in the sum
    std::size_t started = 0;
    const auto add_finished = [&] {
        while (added < started && turns[added].next >= turns[added].end) {
            for (const auto& [re, im] : turns[added].pairs) {
                pair_re += re;
                pair_im += im;
            }
            turns[added].pairs = {};
            ++added;
        }
    };
    const bool read =
        playFirst(samples, last_end, [&](std::span<const float> part, std::uint64_t at) {
            const std::uint64_t part_end = at + part.size();
            while (started < turns.size() && turns[started].next < part_end) {
                ++started;
            }
            for (std::size_t index = added; index < started; ++index) {
                MarkTurn& mark = turns[index];
                const std::uint64_t to = std::min(mark.end, part_end);
                for (; mark.next < to; ++mark.next) {
                    const double sample = part[static_cast<std::size_t>(mark.next - at)];
                    mark.sum_re += mark.phasor_re * sample;
                    mark.sum_im += mark.phasor_im * sample;
                    const double re = mark.phasor_re * rotate_re - mark.phasor_im * rotate_im;
                    mark.phasor_im = mark.phasor_re * rotate_im + mark.phasor_im * rotate_re;
                    mark.phasor_re = re;
                    if (++mark.in_segment < segment) {
                        continue;
                    }
                    if (mark.have_previous) {
                        mark.pairs.emplace_back(
                            mark.sum_re * mark.previous_re + mark.sum_im * mark.previous_im,
                            mark.sum_im * mark.previous_re - mark.sum_re * mark.previous_im);
                    }
                    mark.previous_re = mark.sum_re;
                    mark.previous_im = mark.sum_im;
                    mark.have_previous = true;
                    mark.sum_re = 0.0;
                    mark.sum_im = 0.0;
                    mark.in_segment = 0;
                }
            }
            add_finished();
        });
    if (!read) {
        return std::nullopt;
    }
    started = turns.size();
    add_finished();
    if (pair_re == 0.0 && pair_im == 0.0) {
        return tone_hz;
    }
    const double error = std::atan2(pair_im, pair_re) * rate /
                         (2.0 * std::numbers::pi * static_cast<double>(segment));
    return std::clamp(tone_hz + error, TONE_MIN_HZ, TONE_MAX_HZ);
}

}  // namespace copyspeed
