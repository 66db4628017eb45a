/*
 * Turns a text into 16-bit samples of keyed tone. The constructor works out the total and builds
 * tables for one period of the tone and for the usual rise. After that, read() alternates silence
 * and tone, and calls findElement() for the next dot or dash whenever the current one is used up.
 * Position, element and phase are kept between calls, so the samples do not depend on the block
 * sizes a caller picks.
 */
#include "sending/morse_samples.hpp"

#include <algorithm>
#include <numeric>

#include "copy/morse_code.hpp"
#include "sending/sine.hpp"

namespace copyspeed {
namespace {

__extension__ using I128 = __int128;

constexpr std::int64_t MILLISECONDS = 1000;

// The text's end, as the sending's timeline counts it.
MorseUnits textEnd(std::string_view text) {
    MorseUnits end{0, CLOSING_UNITS};
    for (const char character : text) {
        const MorseUnits share = characterUnits(character);
        end.inside += share.inside;
        end.spacing += share.spacing;
    }
    return end;
}

// r(j) = (1 - cos(2 pi k / m)) / 2 in Q62.
std::int64_t riseOf(std::uint64_t k, std::uint64_t m) {
    return (ONE_Q62 - cosineOfTurn(k, m)) / 2;
}

}  // namespace

std::int16_t toneSample(std::int64_t envelope, std::int64_t sine) {
    // 16384 = 2^14, so 16384 e s = e s / 2^(124 - 14) of the two Q62 values' product.
    constexpr int SHIFT = 110;
    // The product reaches 2^124, hence 128 bits. The magnitude is rounded and the sign put back,
    // since shifting a negative value would round halves the other way. An envelope of 2^61 (one
    // half) and a sine of 2^62 (one) give 2^123 >> 110 = 8192.
    const I128 product = I128{envelope} * sine;
    const I128 magnitude = product < 0 ? -product : product;
    const auto rounded = static_cast<std::int32_t>((magnitude + (I128{1} << (SHIFT - 1))) >> SHIFT);
    return static_cast<std::int16_t>(product < 0 ? -rounded : rounded);
}

MorseSamples::MorseSamples(std::string_view text, const SendingOptions& options)
    : text_(text), options_(options), total_(sampleAt(textEnd(text), options)) {
    const auto rate = static_cast<std::uint64_t>(options.rate);
    const auto tone = static_cast<std::uint64_t>(options.tone);
    // The tone repeats exactly after rate / common samples. At rate 44100 and tone 600, common is
    // 300, so 147 samples hold 2 whole cycles.
    const std::uint64_t common = std::gcd(rate, tone);
    // At most RATE_MAX samples: a size_t everywhere.
    const std::uint64_t period = rate / common;
    const std::uint64_t step = tone / common;
    sines_.reserve(static_cast<std::size_t>(period));
    full_tone_.reserve(static_cast<std::size_t>(period));
    for (std::uint64_t i = 0; i < period; ++i) {
        sines_.push_back(sineOfTurn((i * step) % period, period));
        full_tone_.push_back(toneSample(ONE_Q62, sines_.back()));
    }
    // R = rise x rate / 1000: j < R while 1000 j < rise x rate, and cos(pi j / R) is
    // cos(2 pi 1000 j / (2 rise rate)).
    const std::int64_t rise_units = std::int64_t{options.rise} * options.rate;
    // A rise of 5 ms at rate 44100 is 220.5 samples, so j runs from 0 to 220 and the table gets
    // 221 entries.
    for (std::int64_t j = 0; j * MILLISECONDS < rise_units; ++j) {
        rise_table_.push_back(riseOf(static_cast<std::uint64_t>(j * MILLISECONDS),
                                     static_cast<std::uint64_t>(2 * rise_units)));
    }
}

bool MorseSamples::findElement() {
    while (character_ < text_.size()) {
        const char character = text_[character_];
        // A character without an entry gets an empty code, so it yields no element and only its
        // units are added below.
        const MorseCharacter* const entry = findLegalCharacter(character);
        const std::string_view code = entry == nullptr ? std::string_view{} : entry->code;
        if (element_ < code.size()) {
            const std::int64_t length = code[element_] == '.' ? DOT_UNITS : DASH_UNITS;
            MorseUnits from = character_start_;
            from.inside += element_offset_;
            MorseUnits to = from;
            to.inside += length;
            start_ = sampleAt(from, options_);
            end_ = sampleAt(to, options_);
            element_offset_ += length + ELEMENT_GAP_UNITS;
            ++element_;
            // Each element starts its tone afresh at sine 0.
            phase_ = 0;
            // The usual R when 2 rise rate <= 1000 (b - a - 1); (b - a - 1) / 2 otherwise.
            const std::int64_t inner = std::max<std::int64_t>(end_ - start_ - 1, 0);
            const std::int64_t rise_units = std::int64_t{options_.rise} * options_.rate;
            // The halved count is rounded up to take in each j below R: an inner of 9 gives R =
            // 4.5 and the 5 values 0 to 4, an inner of 8 gives R = 4 and the 4 values 0 to 3.
            short_rise_ = 2 * rise_units > MILLISECONDS * inner;
            rise_samples_ =
                short_rise_ ? (inner + 1) / 2 : static_cast<std::int64_t>(rise_table_.size());
            return true;
        }
        const MorseUnits share = characterUnits(character);
        character_start_.inside += share.inside;
        character_start_.spacing += share.spacing;
        ++character_;
        element_ = 0;
        element_offset_ = 0;
    }
    return false;
}

std::int64_t MorseSamples::rampAt(std::int64_t j) const {
    // This test also covers an element of a single sample: its rise_samples_ is 0, so riseOf() is
    // not reached with a divisor of 0.
    if (j >= rise_samples_) {
        return ONE_Q62;
    }
    if (!short_rise_) {
        return rise_table_[static_cast<std::size_t>(j)];
    }
    // R = (b - a - 1) / 2: cos(pi j / R) is cos(2 pi j / (b - a - 1)).
    return riseOf(static_cast<std::uint64_t>(j), static_cast<std::uint64_t>(end_ - start_ - 1));
}

std::int16_t MorseSamples::elementSample(std::int64_t n) const {
    const std::int64_t from_start = n - start_;
    const std::int64_t to_end = end_ - 1 - n;
    // Away from both ramps the envelope is 1, and the ready-made sample equals what toneSample()
    // would give.
    if (from_start >= rise_samples_ && to_end >= rise_samples_) {
        return full_tone_[phase_];
    }
    const std::int64_t envelope = std::min(rampAt(from_start), rampAt(to_end));
    return toneSample(envelope, sines_[phase_]);
}

std::size_t MorseSamples::read(std::span<std::int16_t> out) {
    std::size_t count = 0;
    while (count < out.size() && position_ < total_) {
        if (!element_ready_ || position_ >= end_) {
            element_ready_ = findElement();
            if (!element_ready_) {
                // With both bounds at the end, what is left of the text, its closing silence,
                // comes out as zeros.
                start_ = total_;
                end_ = total_;
            }
        }
        // Silence up to the element, then its samples.
        const auto room = static_cast<std::int64_t>(out.size() - count);
        const std::int64_t silent = std::min(std::min(start_, total_) - position_, room);
        if (silent > 0) {
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(count), silent, std::int16_t{0});
            count += static_cast<std::size_t>(silent);
            position_ += silent;
            continue;
        }
        const std::size_t period = sines_.size();
        while (count < out.size() && position_ < end_ && position_ < total_) {
            out[count++] = elementSample(position_);
            ++position_;
            // The phase wraps here because it indexes both tone tables, which hold one period
            // each.
            if (++phase_ == period) {
                phase_ = 0;
            }
        }
    }
    return count;
}

}  // namespace copyspeed
