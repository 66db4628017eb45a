#include "hearing/keying.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <utility>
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

// A level's bits, and back (std::bit_cast is not in every edition's library).
std::uint32_t bitsOf(float level) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &level, sizeof bits);
    return bits;
}

float levelOf(std::uint32_t bits) {
    float level = 0.0F;
    std::memcpy(&level, &bits, sizeof level);
    return level;
}

struct Levels {
    double floor = 0.0;
    double loudest = 0.0;
};

// Step 1: the noise floor (the level that FLOOR_PERCENTILE of the levels lie below, as an exact
// order statistic) and the loudest level. A radix selection in two plays, on the top and then
// the bottom 16 bits of the levels: a level is never negative, so its bits order as its value.
std::optional<Levels> floorAndLoudest(const Envelope& envelope) {
    constexpr std::size_t BINS = std::size_t{1} << 16;
    auto rank = static_cast<std::uint64_t>(FLOOR_PERCENTILE * static_cast<double>(envelope.count));
    std::vector<std::uint64_t> counts(BINS, 0);
    float loudest = 0.0F;
    if (!envelope.play([&](std::span<const float> levels) {
            for (const float level : levels) {
                ++counts[bitsOf(level) >> 16];
                loudest = std::max(loudest, level);
            }
        })) {
        return std::nullopt;
    }
    const auto select = [&rank, &counts] {
        std::size_t bin = 0;
        while (rank >= counts[bin]) {
            rank -= counts[bin];
            ++bin;
        }
        return static_cast<std::uint32_t>(bin);
    };
    const std::uint32_t high = select();
    std::fill(counts.begin(), counts.end(), 0);
    if (!envelope.play([&](std::span<const float> levels) {
            for (const float level : levels) {
                const auto bits = bitsOf(level);
                if (bits >> 16 == high) {
                    ++counts[bits & 0xFFFF];
                }
            }
        })) {
        return std::nullopt;
    }
    const std::uint32_t low = select();
    return Levels{levelOf(high << 16 | low), loudest};
}

// The largest level within `reach` levels on either side of each (a monotonic queue), given as
// soon as the levels that far ahead have come, with the level itself.
class SlidingMaximum {
  public:
    explicit SlidingMaximum(std::uint64_t reach)
        : reach_(reach), delayed_(static_cast<std::size_t>(reach + 1)) {}

    void add(float level, const auto& take) {
        while (!queue_.empty() && queue_.back().second <= level) {
            queue_.pop_back();
        }
        queue_.emplace_back(added_, level);
        delayed_[static_cast<std::size_t>(added_ % delayed_.size())] = level;
        ++added_;
        if (added_ > reach_) {
            give(added_ - 1 - reach_, take);
        }
    }

    void finish(const auto& take) {
        for (std::uint64_t index = added_ > reach_ ? added_ - reach_ : 0; index < added_; ++index) {
            give(index, take);
        }
    }

  private:
    void give(std::uint64_t index, const auto& take) {
        while (queue_.front().first + reach_ < index) {
            queue_.pop_front();
        }
        take(index, delayed_[static_cast<std::size_t>(index % delayed_.size())],
             queue_.front().second);
    }

    std::uint64_t reach_;
    std::vector<float> delayed_;
    std::deque<std::pair<std::uint64_t, float>> queue_;
    std::uint64_t added_ = 0;
};

// Where the tone was on, as envelope points [on, off), and its loudest level there.
struct Span {
    std::uint64_t on = 0;
    std::uint64_t off = 0;
    float peak = 0.0F;
};

// Step 2: the spans of tone by hysteresis, those apart by less than `shortest` points joined and
// then those shorter than `shortest` dropped (noise).
class SpanDetector {
  public:
    SpanDetector(const Levels& levels, std::uint64_t shortest)
        : floor_(levels.floor),
          quietest_(levels.floor + QUIETEST_FRACTION * (levels.loudest - levels.floor)),
          shortest_(shortest) {}

    void add(std::uint64_t index, float level, float local) {
        const double top = std::max<double>(local, quietest_);
        const double height = top - floor_;
        if (!on_ && level > floor_ + ON_FRACTION * height) {
            on_ = true;
            since_ = index;
            peak_ = level;
            gap_before_ = gap_peak_;
        } else if (on_ && level < floor_ + OFF_FRACTION * height) {
            on_ = false;
            close({since_, index, peak_});
            gap_peak_ = level;
        } else if (on_) {
            peak_ = std::max(peak_, level);
        } else {
            gap_peak_ = std::max(gap_peak_, level);
        }
    }

    [[nodiscard]] const std::vector<Span>& spans() const { return spans_; }

    std::vector<Span> finish(std::uint64_t count) {
        if (on_) {
            close({since_, count, peak_});
        }
        keep();
        return std::move(spans_);
    }

  private:
    void close(const Span& span) {
        if (pending_ && span.on - pending_->off < shortest_) {
            pending_->off = span.off;
            pending_->peak = std::max({pending_->peak, gap_before_, span.peak});
            return;
        }
        keep();
        pending_ = span;
    }

    void keep() {
        if (pending_ && pending_->off - pending_->on >= shortest_) {
            spans_.push_back(*pending_);
        }
        pending_.reset();
    }

    double floor_;
    double quietest_;
    std::uint64_t shortest_;
    bool on_ = false;
    std::uint64_t since_ = 0;
    float peak_ = 0.0F;
    float gap_peak_ = 0.0F;    // the loudest level since the last span ended
    float gap_before_ = 0.0F;  // that level when the current span began
    std::optional<Span> pending_;
    std::vector<Span> spans_;
};

// Step 3: a span's edges at its timing threshold. The rise is the last point below the threshold
// before the span's first point above it, looked for back to the span before (or forward inside
// the span); the fall the last point at or above it before the gap, looked for forward up to the
// span after (or back inside the span). Followed as the levels go by, each edge's two levels kept
// for the interpolation.
struct EdgeWalk {
    std::int64_t lowest = 0;
    std::int64_t on = 0;
    std::int64_t off = 0;
    std::int64_t highest = 0;
    double threshold = 0.0;
    bool rise_known = false;
    std::int64_t rise = 0;
    float before_rise = 0.0F;
    float at_rise = 0.0F;
    std::int64_t fall = 0;
    float at_fall = 0.0F;
    float after_fall = 0.0F;
    bool walking = false;
    bool done = false;

    void add(std::int64_t index, float level, float previous) {
        if (done) {
            return;
        }
        if (!rise_known) {
            if (index == rise) {
                before_rise = previous;
                at_rise = level;
            }
            if (index < on) {
                if (index >= lowest + 1 && level < threshold) {
                    rise = index + 1;
                }
                return;
            }
            if (index == on && level >= threshold) {
                rise_known = true;  // the rise as looked for back
                fall = on;
                return;
            }
            if (level >= threshold || index == off - 1) {
                rise = index;
                before_rise = previous;
                at_rise = level;
                rise_known = true;
                fall = index;
            }
            return;
        }
        if (index == fall + 1) {
            at_fall = previous;
            after_fall = level;
        }
        if (index < off) {
            if (level >= threshold) {
                fall = index;
            }
            return;
        }
        if (index == off) {
            walking = previous >= threshold;
        }
        if (walking && index + 2 <= highest && level >= threshold) {
            fall = index;
            return;
        }
        done = true;
    }
};

// The walk of a span's edges: its threshold from the loudest of the five spans around it, and
// the spans before and after it as the bounds of its search.
EdgeWalk walkOf(const std::vector<Span>& spans, std::size_t index, double floor,
                std::uint64_t count) {
    const std::size_t first = index < LEVEL_NEIGHBOURS ? 0 : index - LEVEL_NEIGHBOURS;
    const std::size_t last = std::min(spans.size() - 1, index + LEVEL_NEIGHBOURS);
    float level = spans[first].peak;
    for (std::size_t other = first + 1; other <= last; ++other) {
        level = std::max(level, spans[other].peak);
    }
    EdgeWalk walk;
    walk.threshold = floor + TIMING_FRACTION * (level - floor);
    walk.lowest = index == 0 ? 0 : static_cast<std::int64_t>(spans[index - 1].off);
    walk.highest = index + 1 == spans.size() ? static_cast<std::int64_t>(count)
                                             : static_cast<std::int64_t>(spans[index + 1].on);
    walk.on = static_cast<std::int64_t>(spans[index].on);
    walk.off = static_cast<std::int64_t>(spans[index].off);
    walk.rise = walk.on > walk.lowest + 1 ? walk.lowest + 1 : walk.on;
    return walk;
}

}  // namespace

std::optional<std::vector<Mark>> findMarks(const Envelope& envelope, std::int32_t rate,
                                           std::int32_t shortest, std::uint64_t recent_levels) {
    const std::uint64_t count = envelope.count;
    if (count < 2) {
        return std::vector<Mark>{};
    }
    const auto levels = floorAndLoudest(envelope);
    if (!levels) {
        return std::nullopt;
    }
    if (!(levels->loudest > levels->floor)) {
        return std::vector<Mark>{};
    }

    // The marks' level near each point: the loudest within 3 s, or a sixteenth of a short
    // recording, so that a fading recording keeps its quiet marks.
    const double seconds = static_cast<double>(count) * envelope.step / rate;
    const double reach_seconds = std::min(3.0, seconds / 16.0);
    const auto reach = static_cast<std::uint64_t>(reach_seconds * rate / envelope.step);
    SlidingMaximum local(reach);
    SpanDetector detector(*levels,
                          static_cast<std::uint64_t>(std::max(1, shortest / envelope.step)));

    // Step 3 as the spans are found, on the last `recent_levels` levels kept: a span's edges once
    // the two spans after it are known (its threshold needs them), when the levels from the span
    // before it on are still kept; otherwise (and for an envelope held, whose play costs little)
    // every span's in a play of their own.
    const std::uint64_t kept_levels = envelope.held ? 0 : std::min(recent_levels, count);
    std::vector<float> recent(static_cast<std::size_t>(kept_levels));
    std::uint64_t added = 0;
    std::vector<EdgeWalk> found_walks;
    bool walked_as_found = kept_levels > 0;
    const auto walk_recent = [&](const std::vector<Span>& spans, std::size_t index) {
        EdgeWalk walk = walkOf(spans, index, levels->floor, count);
        const std::int64_t from = std::max<std::int64_t>(0, walk.lowest - 1);
        if (static_cast<std::uint64_t>(from) + kept_levels < added) {
            walked_as_found = false;  // its levels are no longer kept
            return;
        }
        const auto level_at = [&](std::int64_t at) {
            return recent[static_cast<std::size_t>(static_cast<std::uint64_t>(at) % kept_levels)];
        };
        const auto end = static_cast<std::int64_t>(added);
        for (std::int64_t at = walk.lowest; at < end && !walk.done; ++at) {
            walk.add(at, level_at(at), at > 0 ? level_at(at - 1) : 0.0F);
        }
        found_walks.push_back(walk);
    };
    const auto detect = [&](std::uint64_t index, float level, float loudest_near) {
        detector.add(index, level, loudest_near);
        const auto& spans = detector.spans();
        while (walked_as_found && found_walks.size() + LEVEL_NEIGHBOURS < spans.size()) {
            walk_recent(spans, found_walks.size());
        }
    };
    if (!envelope.play([&](std::span<const float> part) {
            for (const float level : part) {
                if (kept_levels > 0) {
                    recent[static_cast<std::size_t>(added % kept_levels)] = level;
                }
                ++added;
                local.add(level, detect);
            }
        })) {
        return std::nullopt;
    }
    local.finish(detect);
    const std::vector<Span> spans = detector.finish(count);
    while (walked_as_found && found_walks.size() < spans.size()) {
        walk_recent(spans, found_walks.size());
    }

    std::vector<EdgeWalk> walks(spans.size());
    if (!walked_as_found) {
        for (std::size_t index = 0; index < spans.size(); ++index) {
            walks[index] = walkOf(spans, index, levels->floor, count);
        }
        std::size_t first_active = 0;
        std::int64_t index = 0;
        float previous = 0.0F;
        if (!envelope.play([&](std::span<const float> part) {
                for (const float level : part) {
                    while (first_active < walks.size() && walks[first_active].done) {
                        ++first_active;
                    }
                    for (std::size_t walk = first_active;
                         walk < walks.size() && walks[walk].lowest <= index; ++walk) {
                        walks[walk].add(index, level, previous);
                    }
                    previous = level;
                    ++index;
                }
            })) {
            return std::nullopt;
        }
    } else {
        walks = std::move(found_walks);
    }

    std::vector<Mark> marks;
    marks.reserve(walks.size());
    const auto last_point = static_cast<std::int64_t>(count) - 1;
    for (const EdgeWalk& walk : walks) {
        const auto crossing = [&](std::int64_t below_or_at, double from, double to) {
            const double part = to == from ? 0.5 : (walk.threshold - from) / (to - from);
            return (static_cast<double>(below_or_at) + std::clamp(part, 0.0, 1.0)) * envelope.step;
        };
        const double start =
            walk.rise == 0 ? 0.0 : crossing(walk.rise - 1, walk.before_rise, walk.at_rise);
        const double end = walk.fall < last_point
                               ? crossing(walk.fall, walk.at_fall, walk.after_fall)
                               : static_cast<double>(walk.fall) * envelope.step;
        if (end > start) {
            marks.push_back({start, end});
        }
    }
    return marks;
}

}  // namespace copyspeed
