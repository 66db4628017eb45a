#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grade/stripes.hpp"

namespace copyspeed {

// The edit distance to one fixed text from any other: the least number of characters to insert,
// delete or replace. A text close to the target is measured along the diagonals, in time about
// its length plus the square of the distance; any other with Myers' bit-parallel algorithm in
// blocks of 64 rows (as Hyyro extends it to the whole target), whose match masks are built once,
// at most |text| x ceil(|target| / 64) word steps and far fewer when the distance is small; a
// distance that takes most of the table takes all of it in stripes of blocks in the lanes of
// vector registers, where the build and the processor have them.
class EditDistanceTo {
  public:
    explicit EditDistanceTo(std::string_view target);

    [[nodiscard]] std::size_t from(std::string_view text) const;
    // The same with the given stripes' kernel for the whole table, or with none (nullptr): the
    // distance is the same whichever.
    [[nodiscard]] std::size_t from(std::string_view text, const StripeKernel* stripes) const;

  private:
    struct Close {
        std::optional<std::size_t> distance;  // when it is at most the limit
        bool far = false;                     // none, and the text most likely far from it
    };
    [[nodiscard]] Close closeDistance(std::string_view text, std::size_t limit) const;
    // The distance when it is at most `band`, else a value above `band`.
    [[nodiscard]] std::size_t withinBand(std::string_view text, std::size_t band) const;
    // Whether the whole table in stripes costs less than a pass of this band.
    [[nodiscard]] bool stripesPay(const StripeKernel& stripes, std::size_t band) const;
    // The distance from the whole table, in stripes.
    [[nodiscard]] std::size_t inStripes(std::string_view text, const StripeKernel& stripes) const;

    std::string target_;
    std::size_t target_size_ = 0;
    std::size_t blocks_ = 0;
    // Each byte's row of masks in match_masks_; row 0, all clear, for a byte the target lacks.
    std::array<std::uint32_t, 256> row_of_{};
    std::vector<std::uint64_t> match_masks_;  // rows of blocks_ words: bit i of word b is row 64b+i
};

}  // namespace copyspeed
