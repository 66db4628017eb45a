#include "grade/edit_distance.hpp"

#include <cstdint>

namespace copyspeed {
namespace {

constexpr std::size_t BLOCK_ROWS = 64;
constexpr std::uint64_t ONE = 1;

struct Block {
    std::uint64_t plus = ~std::uint64_t{0};  // the rows whose vertical difference is +1
    std::uint64_t minus = 0;                 // and -1; all others are 0
};

// One column of a block of rows: the match mask of the text's character, the horizontal
// difference entering at the block's top row; returns the one leaving at `last_row`.
int advance(Block& block, std::uint64_t match, int difference_in, std::uint64_t last_row) {
    const std::uint64_t vertical_x = match | block.minus;
    if (difference_in < 0) {
        match |= ONE;
    }
    const std::uint64_t horizontal_x = (((match & block.plus) + block.plus) ^ block.plus) | match;
    std::uint64_t horizontal_plus = block.minus | ~(horizontal_x | block.plus);
    std::uint64_t horizontal_minus = block.plus & horizontal_x;
    int difference_out = 0;
    if ((horizontal_plus & last_row) != 0) {
        difference_out = 1;
    } else if ((horizontal_minus & last_row) != 0) {
        difference_out = -1;
    }
    horizontal_plus <<= 1U;
    horizontal_minus <<= 1U;
    if (difference_in < 0) {
        horizontal_minus |= ONE;
    } else if (difference_in > 0) {
        horizontal_plus |= ONE;
    }
    block.plus = horizontal_minus | ~(vertical_x | horizontal_plus);
    block.minus = horizontal_plus & vertical_x;
    return difference_out;
}

}  // namespace

EditDistanceTo::EditDistanceTo(std::string_view target)
    : target_size_(target.size()), blocks_((target.size() + BLOCK_ROWS - 1) / BLOCK_ROWS) {
    std::uint32_t rows = 1;
    for (const char character : target) {
        std::uint32_t& row = row_of_.at(static_cast<std::uint8_t>(character));
        if (row == 0) {
            row = rows++;
        }
    }
    match_masks_.assign(std::size_t{rows} * blocks_, 0);
    for (std::size_t i = 0; i < target.size(); ++i) {
        const std::uint32_t row = row_of_.at(static_cast<std::uint8_t>(target[i]));
        match_masks_[(row * blocks_) + (i / BLOCK_ROWS)] |= ONE << (i % BLOCK_ROWS);
    }
}

std::size_t EditDistanceTo::from(std::string_view text) const {
    if (blocks_ == 0) {
        return text.size();
    }
    std::vector<Block> blocks(blocks_);
    const std::uint64_t block_last_row = ONE << (BLOCK_ROWS - 1);
    const std::uint64_t target_last_row = ONE << ((target_size_ - 1) % BLOCK_ROWS);
    // The distance to the whole target from the text read so far: the bottom row's value.
    auto distance = static_cast<std::int64_t>(target_size_);
    for (const char character : text) {
        const std::uint64_t* masks =
            &match_masks_[std::size_t{row_of_.at(static_cast<std::uint8_t>(character))} * blocks_];
        // Along the top row the distance from a prefix of the text to nothing grows by one.
        int difference = 1;
        for (std::size_t b = 0; b < blocks_; ++b) {
            difference = advance(blocks[b], masks[b], difference,
                                 b + 1 == blocks_ ? target_last_row : block_last_row);
        }
        distance += difference;
    }
    return static_cast<std::size_t>(distance);
}

}  // namespace copyspeed
