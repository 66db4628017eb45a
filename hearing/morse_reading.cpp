#include "hearing/morse_reading.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

#include "copy/morse_code.hpp"

namespace copyspeed {
namespace {

constexpr std::size_t LONGEST_PATTERN = 6;
constexpr char UNKNOWN_CHARACTER = '#';

// A pattern as a number: a leading 1, then a bit per element (1 a dash).
constexpr std::size_t patternKey(std::string_view pattern) {
    std::size_t key = 1;
    for (const char element : pattern) {
        key = key * 2 + (element == '-' ? 1 : 0);
    }
    return key;
}

// The character of each pattern of up to six elements, built from the Morse table (capitals, as a
// Morse letter has no case).
constexpr std::array<char, (std::size_t{2} << LONGEST_PATTERN)> CHARACTER_OF_PATTERN = [] {
    std::array<char, (std::size_t{2} << LONGEST_PATTERN)> table{};
    table.fill(UNKNOWN_CHARACTER);
    for (const MorseCharacter& entry : LEGAL_CHARACTER_LIST) {
        const bool lower = entry.character >= 'a' && entry.character <= 'z';
        if (!entry.code.empty() && !lower) {
            table[patternKey(entry.code)] = entry.character;
        }
    }
    return table;
}();

// Two centres of one-dimensional values by Lloyd's algorithm, started at the extremes.
struct TwoCentres {
    double low = 0.0;
    double high = 0.0;
    [[nodiscard]] double boundary() const { return (low + high) / 2.0; }
};

TwoCentres twoCentres(const std::vector<double>& values) {
    const auto [smallest, largest] = std::minmax_element(values.begin(), values.end());
    TwoCentres centres{*smallest, *largest};
    for (int round = 0; round < 64; ++round) {
        double low_sum = 0.0;
        double high_sum = 0.0;
        std::size_t low_count = 0;
        for (const double value : values) {
            if (value <= centres.boundary()) {
                low_sum += value;
                ++low_count;
            } else {
                high_sum += value;
            }
        }
        const std::size_t high_count = values.size() - low_count;
        const TwoCentres next{
            low_count ? low_sum / static_cast<double>(low_count) : centres.low,
            high_count ? high_sum / static_cast<double>(high_count) : centres.high};
        if (next.low == centres.low && next.high == centres.high) {
            break;
        }
        centres = next;
    }
    return centres;
}

double mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// Two kinds of mark or gap are told apart when their centres stand this far apart (a dash is 3
// dots, a word gap 7/3 of a character gap; hand keying narrows both).
constexpr double MARK_KINDS_APART = 2.0;
constexpr double GAP_KINDS_APART = 1.6;

enum class GapKind : std::uint8_t { inside, between_characters, between_words };

}  // namespace

char characterOfPattern(std::string_view pattern) {
    if (pattern.empty() || pattern.size() > LONGEST_PATTERN) {
        return UNKNOWN_CHARACTER;
    }
    return CHARACTER_OF_PATTERN[patternKey(pattern)];
}

std::optional<double> dotLength(std::span<const Mark> marks) {
    if (marks.empty()) {
        return std::nullopt;
    }
    std::vector<double> lengths;
    for (const Mark& mark : marks) {
        lengths.push_back(mark.end - mark.start);
    }
    const TwoCentres centres = twoCentres(lengths);
    return centres.high >= MARK_KINDS_APART * centres.low ? centres.low : mean(lengths);
}

std::optional<MorseReading> readMorse(std::span<const Mark> marks, std::int32_t rate) {
    if (marks.empty()) {
        return std::nullopt;
    }
    std::vector<double> lengths;
    std::vector<double> gaps;
    for (std::size_t index = 0; index < marks.size(); ++index) {
        lengths.push_back(marks[index].end - marks[index].start);
        if (index + 1 < marks.size()) {
            gaps.push_back(marks[index + 1].start - marks[index].end);
        }
    }

    // Step 1: dots and dashes, and a first unit and offset from their centres.
    const TwoCentres mark_centres = twoCentres(lengths);
    std::vector<bool> dash(lengths.size(), false);
    double unit = 0.0;
    double offset = 0.0;
    if (mark_centres.high >= MARK_KINDS_APART * mark_centres.low) {
        for (std::size_t index = 0; index < lengths.size(); ++index) {
            dash[index] = lengths[index] > mark_centres.boundary();
        }
        unit = (mark_centres.high - mark_centres.low) / 2.0;
        offset = unit - mark_centres.low;
    } else {
        // One kind only: dashes when they are much longer than the shortest gaps.
        const double marks_mean = mean(lengths);
        const double shortest_gaps = gaps.empty() ? marks_mean : twoCentres(gaps).low;
        const bool dashes = marks_mean > 1.3 * shortest_gaps;
        std::fill(dash.begin(), dash.end(), dashes);
        unit = dashes ? marks_mean / DASH_UNITS : marks_mean;
    }
    if (!(unit > 0.0)) {
        return std::nullopt;
    }

    // Step 2: the gaps. Inside a character below 2 units; the others into two kinds by their
    // logarithms (a word gap is a multiple of a character gap, whatever the spacing).
    std::vector<GapKind> kinds(gaps.size(), GapKind::inside);
    std::vector<double> long_logs;
    for (const double gap : gaps) {
        if (gap - offset >= 2.0 * unit) {
            long_logs.push_back(std::log(std::max(gap - offset, 1e-9)));
        }
    }
    if (!long_logs.empty()) {
        const TwoCentres gap_centres = twoCentres(long_logs);
        const bool two_kinds = gap_centres.high - gap_centres.low >= std::log(GAP_KINDS_APART);
        const bool all_words = !two_kinds && std::exp(gap_centres.low) > 5.0 * unit;
        for (std::size_t index = 0; index < gaps.size(); ++index) {
            const double keyed = gaps[index] - offset;
            if (keyed < 2.0 * unit) {
                continue;
            }
            const bool word = two_kinds ? std::log(keyed) > gap_centres.boundary() : all_words;
            kinds[index] = word ? GapKind::between_words : GapKind::between_characters;
        }
    }

    // Step 3: the offset by least squares over keyed = measured + offset for marks, measured -
    // offset for gaps inside characters, keyed = units x unit.
    {
        double uu = 0.0;
        double ub = 0.0;
        double bb = 0.0;
        double ru = 0.0;
        double rb = 0.0;
        for (std::size_t index = 0; index < lengths.size(); ++index) {
            const double units = dash[index] ? DASH_UNITS : DOT_UNITS;
            uu += units * units;
            ub -= units;
            bb += 1.0;
            ru += units * lengths[index];
            rb -= lengths[index];
        }
        for (std::size_t index = 0; index < gaps.size(); ++index) {
            if (kinds[index] == GapKind::inside) {
                uu += 1.0;
                ub += 1.0;
                bb += 1.0;
                ru += gaps[index];
                rb += gaps[index];
            }
        }
        const double determinant = uu * bb - ub * ub;
        if (std::abs(determinant) > 1e-9 * uu * bb) {
            offset = (uu * rb - ub * ru) / determinant;
        }
    }

    // Step 4: the characters and the sums the figures need.
    MorseReading reading;
    std::string pattern;
    double character_time = 0.0;
    std::int64_t character_units = 0;
    double spacing_time = 0.0;
    std::int64_t spacing_units = 0;
    const auto close_character = [&] {
        reading.text += characterOfPattern(pattern);
        const std::int64_t code = codeUnits(pattern);
        character_units += code;
        reading.units += code + 3;
        ++reading.characters;
        character_time += offset;
        pattern.clear();
    };
    for (std::size_t index = 0; index < lengths.size(); ++index) {
        pattern += dash[index] ? '-' : '.';
        character_time += lengths[index];
        if (index == gaps.size()) {
            break;
        }
        switch (kinds[index]) {
            case GapKind::inside:
                character_time += gaps[index];
                break;
            case GapKind::between_characters:
                close_character();
                spacing_time += gaps[index] - offset;
                spacing_units += 3;
                break;
            case GapKind::between_words:
                close_character();
                reading.text += ' ';
                reading.units += 4;
                spacing_time += gaps[index] - offset;
                spacing_units += 7;
                break;
        }
    }
    close_character();
    reading.units += 4;

    const double seconds_per_sample = 1.0 / rate;
    const double inside_unit = character_time / static_cast<double>(character_units);
    const double gap_unit =
        spacing_units > 0 ? spacing_time / static_cast<double>(spacing_units) : inside_unit;
    const double sending = marks.back().end - marks.front().start + offset + 7.0 * gap_unit;
    if (!(inside_unit > 0.0) || !(sending > 0.0)) {
        return std::nullopt;
    }
    reading.character_wpm = 1.2 / (inside_unit * seconds_per_sample);
    reading.overall_wpm = 1.2 * static_cast<double>(reading.units) / (sending * seconds_per_sample);
    return reading;
}

}  // namespace copyspeed
