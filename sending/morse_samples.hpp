#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "sending/sending_timeline.hpp"
#include "speed/timeline.hpp"

namespace copyspeed {

// The amplitude of an element's tone at full envelope.
inline constexpr std::int32_t TONE_AMPLITUDE = 16384;

// The samples of a text sent in Morse, from the text's start to its end (the closing 7 units of
// silence included), made a block at a time so that memory stays flat however long the text.
// Each boundary is the sample of its exact time (never accumulated). Inside an element from
// sample a up to b, sample n is 16384 e sin(2 pi tone (n - a) / rate), rounded half away from
// zero, where e = min(r(n - a), r(b - 1 - n)) and r(j) = (1 - cos(pi j / R)) / 2 below the rise R
// (rise x rate / 1000 samples, at most (b - a - 1) / 2), 1 from there on; 0 outside the elements.
class MorseSamples {
  public:
    // A text of legal characters and options within their ranges; the text must outlive this.
    MorseSamples(std::string_view text, const SendingOptions& options);

    // The samples of the whole text: round(T x rate).
    [[nodiscard]] std::int64_t total() const { return total_; }
    // Fills `out` with the next samples and returns how many: out.size(), fewer at the end.
    std::size_t read(std::span<std::int16_t> out);

  private:
    // The next element's samples [start_, end_); false after the last.
    bool findElement();
    [[nodiscard]] std::int16_t elementSample(std::int64_t n) const;
    [[nodiscard]] std::int64_t rampAt(std::int64_t j) const;

    std::string_view text_;
    SendingOptions options_;
    std::int64_t total_ = 0;
    std::int64_t position_ = 0;  // the next sample

    // Where the element search stands: the character, its start and the next element's place.
    std::size_t character_ = 0;
    MorseUnits character_start_;
    std::size_t element_ = 0;
    std::int64_t element_offset_ = 0;  // units from the character's start
    bool element_ready_ = false;
    std::int64_t start_ = 0;
    std::int64_t end_ = 0;
    std::size_t phase_ = 0;  // (n - start_) mod the tone's period in samples
    // The element's rise: r(j) for j < R is looked up for the usual R, or worked out for an
    // element too short for it, whose R is (b - a - 1) / 2.
    bool short_rise_ = false;
    std::int64_t rise_samples_ = 0;  // the j with j < R

    std::vector<std::int64_t> sines_;       // sin(2 pi tone i / rate) in Q62, one period
    std::vector<std::int16_t> full_tone_;   // those at full envelope
    std::vector<std::int64_t> rise_table_;  // r(j) in Q62 for the usual R
};

// The sample of envelope e and sine s, both in Q62: 16384 e s rounded half away from zero.
std::int16_t toneSample(std::int64_t envelope, std::int64_t sine);

}  // namespace copyspeed
