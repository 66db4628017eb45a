#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace copyspeed {

// The edit distance to one fixed text from any other: the least number of characters to insert,
// delete or replace. The target's match masks are built once, so that many texts are measured
// against it (Myers' bit-parallel algorithm in blocks of 64 rows, as Hyyro extends it to the
// whole target), each at most |text| x ceil(|target| / 64) word steps and far fewer when the
// distance is small.
class EditDistanceTo {
  public:
    explicit EditDistanceTo(std::string_view target);

    [[nodiscard]] std::size_t from(std::string_view text) const;

  private:
    // The distance when it is at most `band`, else a value above `band`.
    [[nodiscard]] std::size_t withinBand(std::string_view text, std::size_t band) const;

    std::size_t target_size_ = 0;
    std::size_t blocks_ = 0;
    // Each byte's row of masks in match_masks_; row 0, all clear, for a byte the target lacks.
    std::array<std::uint32_t, 256> row_of_{};
    std::vector<std::uint64_t> match_masks_;  // rows of blocks_ words: bit i of word b is row 64b+i
};

}  // namespace copyspeed
