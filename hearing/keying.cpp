#include "hearing/keying.hpp"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

namespace copyspeed {
namespace {

constexpr double ON_FRACTION = 0.5;
constexpr double OFF_FRACTION = 1.0 / 3.0;
constexpr double TIMING_FRACTION = 0.5;
// Below this share of the loudest level nothing is a mark, however quiet the neighbourhood.
constexpr double QUIETEST_FRACTION = 0.1;
constexpr double FLOOR_PERCENTILE = 0.3;
constexpr std::size_t LEVEL_NEIGHBOURS = 2;

// The largest value within `reach` points on either side of each point (a monotonic queue).
std::vector<float> slidingMaximum(const std::vector<float>& values, std::size_t reach) {
    std::vector<float> maxima(values.size());
    std::deque<std::size_t> queue;
    std::size_t added = 0;
    for (std::size_t index = 0; index < values.size(); ++index) {
        const std::size_t last = std::min(values.size() - 1, index + reach);
        for (; added <= last; ++added) {
            while (!queue.empty() && values[queue.back()] <= values[added]) {
                queue.pop_back();
            }
            queue.push_back(added);
        }
        while (queue.front() + reach < index) {
            queue.pop_front();
        }
        maxima[index] = values[queue.front()];
    }
    return maxima;
}

// Where the tone was on, as envelope points [on, off).
struct Span {
    std::size_t on = 0;
    std::size_t off = 0;
};

std::vector<Span> detectSpans(const std::vector<float>& levels, double floor,
                              const std::vector<float>& local, double loudest) {
    std::vector<Span> spans;
    bool on = false;
    std::size_t since = 0;
    for (std::size_t index = 0; index < levels.size(); ++index) {
        const double top =
            std::max<double>(local[index], floor + QUIETEST_FRACTION * (loudest - floor));
        const double height = top - floor;
        if (!on && levels[index] > floor + ON_FRACTION * height) {
            on = true;
            since = index;
        } else if (on && levels[index] < floor + OFF_FRACTION * height) {
            on = false;
            spans.push_back({since, index});
        }
    }
    if (on) {
        spans.push_back({since, levels.size()});
    }
    return spans;
}

// Noise: marks and gaps shorter than `shortest` points are dropped and closed.
std::vector<Span> withoutGlitches(const std::vector<Span>& spans, std::size_t shortest) {
    std::vector<Span> merged;
    for (const Span& span : spans) {
        if (!merged.empty() && span.on - merged.back().off < shortest) {
            merged.back().off = span.off;
        } else {
            merged.push_back(span);
        }
    }
    std::erase_if(merged, [&](const Span& span) { return span.off - span.on < shortest; });
    return merged;
}

}  // namespace

std::vector<Mark> findMarks(const Envelope& envelope, std::int32_t rate, std::int32_t shortest) {
    const std::vector<float>& levels = envelope.levels;
    if (levels.size() < 2) {
        return {};
    }
    std::vector<float> sorted = levels;
    const auto floor_place =
        sorted.begin() +
        static_cast<std::ptrdiff_t>(FLOOR_PERCENTILE * static_cast<double>(sorted.size()));
    std::nth_element(sorted.begin(), floor_place, sorted.end());
    const double floor = *floor_place;
    const double loudest = *std::max_element(levels.begin(), levels.end());
    if (!(loudest > floor)) {
        return {};
    }

    // The marks' level near each point: the loudest within 3 s, or a sixteenth of a short
    // recording, so that a fading recording keeps its quiet marks.
    const double seconds = static_cast<double>(levels.size()) * envelope.step / rate;
    const double reach_seconds = std::min(3.0, seconds / 16.0);
    const auto reach = static_cast<std::size_t>(reach_seconds * rate / envelope.step);
    const auto local = slidingMaximum(levels, reach);
    const auto spans =
        withoutGlitches(detectSpans(levels, floor, local, loudest),
                        static_cast<std::size_t>(std::max(1, shortest / envelope.step)));

    std::vector<float> peaks;
    peaks.reserve(spans.size());
    for (const Span& span : spans) {
        peaks.push_back(*std::max_element(levels.begin() + static_cast<std::ptrdiff_t>(span.on),
                                          levels.begin() + static_cast<std::ptrdiff_t>(span.off)));
    }

    std::vector<Mark> marks;
    marks.reserve(spans.size());
    for (std::size_t index = 0; index < spans.size(); ++index) {
        const std::size_t first = index < LEVEL_NEIGHBOURS ? 0 : index - LEVEL_NEIGHBOURS;
        const std::size_t last = std::min(spans.size() - 1, index + LEVEL_NEIGHBOURS);
        const double level =
            *std::max_element(peaks.begin() + static_cast<std::ptrdiff_t>(first),
                              peaks.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        const double threshold = floor + TIMING_FRACTION * (level - floor);
        const std::size_t lowest = index == 0 ? 0 : spans[index - 1].off;
        const std::size_t highest = index + 1 == spans.size() ? levels.size() : spans[index + 1].on;

        // The rise: the last point below the threshold before the mark's first point above it.
        std::size_t rise = spans[index].on;
        if (levels[rise] >= threshold) {
            while (rise > lowest + 1 && levels[rise - 1] >= threshold) {
                --rise;
            }
        } else {
            while (rise + 1 < spans[index].off && levels[rise] < threshold) {
                ++rise;
            }
        }
        // The fall: the last point at or above the threshold before the gap.
        std::size_t fall = spans[index].off - 1;
        if (levels[fall] >= threshold) {
            while (fall + 2 < highest && levels[fall + 1] >= threshold) {
                ++fall;
            }
        } else {
            while (fall > rise && levels[fall] < threshold) {
                --fall;
            }
        }
        const auto crossing = [&](std::size_t below_or_at, std::size_t next) {
            const double from = levels[below_or_at];
            const double to = levels[next];
            const double part = to == from ? 0.5 : (threshold - from) / (to - from);
            return (static_cast<double>(below_or_at) + std::clamp(part, 0.0, 1.0)) * envelope.step;
        };
        const double start = rise == 0 ? 0.0 : crossing(rise - 1, rise);
        const double end = fall + 1 < levels.size() ? crossing(fall, fall + 1)
                                                    : static_cast<double>(fall) * envelope.step;
        if (end > start) {
            marks.push_back({start, end});
        }
    }
    return marks;
}

}  // namespace copyspeed
