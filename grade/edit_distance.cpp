#include "grade/edit_distance.hpp"

#include "grade/equal_run.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace copyspeed {
namespace {

constexpr std::size_t BLOCK_ROWS = 64;
constexpr std::uint64_t ONE = 1;

struct Block {
    std::uint64_t plus = ~std::uint64_t{0};  // the rows whose vertical difference is +1
    std::uint64_t minus = 0;                 // and -1; all others are 0
};

// The horizontal difference (+1, 0 or -1) at one row, as two bits.
struct Difference {
    std::uint64_t plus;
    std::uint64_t minus;
};

// One column of a block of rows: the match mask of the text's character and the horizontal
// difference entering at the block's top row; leaves the one at row `last_row` in `difference`.
// The step of Myers' "A fast bit-vector algorithm for approximate string matching based on
// dynamic programming" (1999), as Hyyro's "A bit-vector algorithm for computing Levenshtein and
// Damerau edit distances" (2003) writes it for blocks, in its names: Pv, Mv (block.plus,
// block.minus), Eq (match), Xv, Xh, Ph, Mh.
void advance(Block& block, std::uint64_t match, Difference& difference, unsigned last_row) {
    // Xv = Eq | Mv: the rows whose cell can come from the row above without growing.
    const std::uint64_t vertical_x = match | block.minus;
    // A -1 entering at the top acts on the top row as a match does (Hyyro's carry between
    // blocks).
    match |= difference.minus;
    // Xh = (((Eq & Pv) + Pv) ^ Pv) | Eq: the addition carries a match down a run of +1 rows.
    const std::uint64_t horizontal_x = (((match & block.plus) + block.plus) ^ block.plus) | match;
    // Ph = Mv | ~(Xh | Pv), Mh = Pv & Xh: the horizontal differences of this column.
    std::uint64_t horizontal_plus = block.minus | ~(horizontal_x | block.plus);
    std::uint64_t horizontal_minus = block.plus & horizontal_x;
    const Difference out = {(horizontal_plus >> last_row) & ONE,
                            (horizontal_minus >> last_row) & ONE};
    // Shifted one row down, the difference entering at the top taking the top row's place.
    horizontal_plus = (horizontal_plus << 1U) | difference.plus;
    horizontal_minus = (horizontal_minus << 1U) | difference.minus;
    // Pv = Mh | ~(Xv | Ph), Mv = Ph & Xv: the vertical differences of the next column.
    block.plus = horizontal_minus | ~(vertical_x | horizontal_plus);
    block.minus = horizontal_plus & vertical_x;
    difference = out;
}

}  // namespace

// The diagonals cost about the square of the distance and the blocks the text's length times the
// blocks the band meets: beyond this many errors the blocks cost less.
constexpr std::size_t DIAGONAL_LIMIT = 100;

EditDistanceTo::EditDistanceTo(std::string_view target)
    : target_(target),
      target_size_(target.size()),
      blocks_((target.size() + BLOCK_ROWS - 1) / BLOCK_ROWS) {
    std::uint32_t rows = 1;
    for (const char character : target) {
        std::uint32_t& row = row_of_.at(static_cast<std::uint8_t>(character));
        if (row == 0) {
            row = rows++;
        }
    }
    // The stripes' lanes below the last block read on past the last row.
    match_masks_.assign((std::size_t{rows} * blocks_) + MOST_LANES, 0);
    for (std::size_t i = 0; i < target.size(); ++i) {
        const std::uint32_t row = row_of_.at(static_cast<std::uint8_t>(target[i]));
        match_masks_[(row * blocks_) + (i / BLOCK_ROWS)] |= ONE << (i % BLOCK_ROWS);
    }
}

std::size_t EditDistanceTo::from(std::string_view text) const {
    // The widest kernel whose stripe the target fills.
    for (const StripeKernel& stripes : stripeKernels()) {
        if (stripes.lanes <= blocks_) {
            return from(text, &stripes);
        }
    }
    return from(text, nullptr);
}

std::size_t EditDistanceTo::from(std::string_view text, const StripeKernel* stripes) const {
    const std::size_t longer = std::max(target_size_, text.size());
    if (target_size_ == 0 || text.empty()) {
        return longer;
    }
    const Close close = closeDistance(text, DIAGONAL_LIMIT);
    if (close.distance) {
        return *close.distance;
    }
    // The stripes need one whole stripe of blocks, and the masks' places in 32 bits.
    if (stripes != nullptr && (stripes->lanes > blocks_ ||
                               match_masks_.size() > std::numeric_limits<std::uint32_t>::max())) {
        stripes = nullptr;
    }
    // The first band: the cells within BLOCK_ROWS of the diagonals between the two corners, as
    // a copy beyond DIAGONAL_LIMIT errors still mostly keeps to them. What a band pass returns
    // beyond its band is an upper bound on the distance (it overestimates only), and a band as
    // wide as the distance is exact: so one exact pass at most follows.
    const std::size_t band = longer - std::min(target_size_, text.size()) + BLOCK_ROWS;
    // A text the diagonals found far from the target would only learn a bound from the band.
    if (stripes != nullptr && (close.far || stripesPay(*stripes, band))) {
        return inStripes(text, *stripes);
    }
    const std::size_t bound = withinBand(text, band);
    if (bound <= band || band >= longer) {
        return bound;
    }
    if (stripes != nullptr && stripesPay(*stripes, bound)) {
        return inStripes(text, *stripes);
    }
    return withinBand(text, bound);
}

bool EditDistanceTo::stripesPay(const StripeKernel& stripes, std::size_t band) const {
    // A band pass meets the blocks of 2 x band rows in a column, one at a time; the stripes all
    // the blocks, `lanes` a step, a step costing about STRIPE_STEP_COST blocks one at a time.
    constexpr std::size_t STRIPE_STEP_COST = 2;
    const std::size_t band_blocks = std::min(blocks_, (2 * band / BLOCK_ROWS) + 1);
    return band_blocks * stripes.lanes >= STRIPE_STEP_COST * blocks_;
}

// The whole table in stripes from the top, each handing the differences at its last row to the
// next, the last stripe's lanes below the last block unused; the distance is the target's length
// (the first column) and the differences along its last row.
std::size_t EditDistanceTo::inStripes(std::string_view text, const StripeKernel& stripes) const {
    const std::size_t columns = text.size();
    constexpr std::size_t PAD = MOST_LANES - 1;
    std::vector<std::uint32_t> rows_reversed(columns + (2 * PAD), 0);
    for (std::size_t c = 0; c < columns; ++c) {
        rows_reversed[columns + PAD - 1 - c] =
            row_of_[static_cast<std::uint8_t>(text[c])] * static_cast<std::uint32_t>(blocks_);
    }
    // Along the top row the distance from a prefix of the text to nothing grows by one.
    std::vector<std::uint64_t> plus(columns + PAD, ONE);
    std::vector<std::uint64_t> minus(columns + PAD, 0);
    const StripeJob job = {match_masks_.data(), rows_reversed.data(), columns, plus.data(),
                           minus.data()};
    const auto target_last_bit = static_cast<unsigned>((target_size_ - 1) % BLOCK_ROWS);
    for (std::size_t first = 0; first < blocks_; first += stripes.lanes) {
        const std::size_t last_lane = std::min(stripes.lanes, blocks_ - first) - 1;
        stripes.run(job, first, last_lane,
                    first + last_lane == blocks_ - 1 ? target_last_bit : BLOCK_ROWS - 1);
    }
    std::size_t distance = target_size_;
    for (std::size_t c = 0; c < columns; ++c) {
        distance =
            distance + static_cast<std::size_t>(plus[c]) - static_cast<std::size_t>(minus[c]);
    }
    return distance;
}

// The diagonals give up no sooner than this many edits, which a few errors close together reach.
constexpr std::ptrdiff_t GIVE_UP_AFTER = 16;

// Ukkonen's and Landau and Vishkin's furthest reaching diagonals: for d = 0, 1, ..., the last
// row of the text that each diagonal reaches with d edits, sliding on along equal characters.
EditDistanceTo::Close EditDistanceTo::closeDistance(std::string_view text,
                                                    std::size_t limit) const {
    const auto rows = static_cast<std::ptrdiff_t>(text.size());
    const auto columns = static_cast<std::ptrdiff_t>(target_size_);
    const auto most = static_cast<std::ptrdiff_t>(limit);
    // The diagonal of the last cell; diagonal k holds the cells (i, i + k).
    const std::ptrdiff_t goal = columns - rows;
    if (goal > most || -goal > most) {
        return {};
    }
    // Below any row, so that one more is still below every row.
    constexpr std::ptrdiff_t UNREACHED = -2;
    // Diagonals -most - 1 to most + 1, those beyond the edits so far never reached.
    std::vector<std::ptrdiff_t> before((2 * limit) + 3, UNREACHED);
    std::vector<std::ptrdiff_t> reached(before.size(), UNREACHED);
    const auto at = [most](std::vector<std::ptrdiff_t>& row, std::ptrdiff_t k) -> std::ptrdiff_t& {
        return row[static_cast<std::size_t>(k + most + 1)];
    };
    // The furthest row any diagonal has reached.
    std::ptrdiff_t furthest = 0;
    for (std::ptrdiff_t d = 0; d <= most; ++d) {
        for (std::ptrdiff_t k = std::max(-d, -rows); k <= std::min(d, columns); ++k) {
            // A replacement on the diagonal, a deletion from the one above, an insertion from
            // the one below; a neighbour's cell differs by one at most, so the edge bounds.
            std::ptrdiff_t row = 0;
            if (d > 0) {
                row = std::max({at(before, k) + 1, at(before, k + 1) + 1, at(before, k - 1)});
                row = std::min({row, rows, columns - k});
            }
            const std::ptrdiff_t room = std::min(rows, columns - k);
            if (row < room) {
                row += static_cast<std::ptrdiff_t>(equalRun(text.data() + row,
                                                            target_.data() + row + k,
                                                            static_cast<std::size_t>(room - row)));
            }
            at(reached, k) = row;
            furthest = std::max(furthest, row);
        }
        if (d >= goal && d >= -goal && at(reached, goal) == rows) {
            return {static_cast<std::size_t>(d), false};
        }
        // A text that after d edits has come less than half as far as a steady pace to the end
        // within `limit` edits would is most likely farther: the blocks take it on, for less.
        if (d >= GIVE_UP_AFTER && 2 * furthest * most < rows * d) {
            return {std::nullopt, true};
        }
        std::swap(before, reached);
    }
    return {};
}

// Ukkonen's cut-off in blocks: a cell farther than `band` from the diagonal holds more than
// `band`, so only the blocks that meet the band are computed. A block that leaves it at the top
// hands on +1 in its place and one that enters it at the bottom starts at +1 a row: both only
// overestimate cells outside the band, so a distance of at most `band` is exact.
std::size_t EditDistanceTo::withinBand(std::string_view text, std::size_t band) const {
    const auto last_row_of = [this](std::size_t block) {  // counted from 1
        return std::min((block + 1) * BLOCK_ROWS, target_size_);
    };
    const std::size_t last_block = blocks_ - 1;
    const auto target_last_bit = static_cast<unsigned>((target_size_ - 1) % BLOCK_ROWS);
    std::vector<Block> blocks(blocks_);
    std::size_t first = 0;
    std::size_t last = std::min(last_block, (band - 1) / BLOCK_ROWS);
    // The distance to the target's first rows from the text read so far: the value at the
    // last computed block's last row.
    std::size_t distance = last_row_of(last);
    for (std::size_t column = 1; column <= text.size(); ++column) {
        // The band is the rows from column - band to column + band.
        while (last < last_block && column + band > last_row_of(last)) {
            distance += last_row_of(last + 1) - last_row_of(last);
            ++last;
        }
        while (column > band && column - band > last_row_of(first)) {
            ++first;
        }
        const std::uint64_t* masks =
            &match_masks_[std::size_t{row_of_[static_cast<std::uint8_t>(text[column - 1])]} *
                          blocks_];
        // Along the top row the distance from a prefix of the text to nothing grows by one.
        Difference difference = {ONE, 0};
        for (std::size_t b = first; b < last; ++b) {
            advance(blocks[b], masks[b], difference, BLOCK_ROWS - 1);
        }
        advance(blocks[last], masks[last], difference,
                last == last_block ? target_last_bit : BLOCK_ROWS - 1);
        // Each difference is 0 or 1; std::size_t may be narrower than the masks (wasm32).
        distance = distance + static_cast<std::size_t>(difference.plus) -
                   static_cast<std::size_t>(difference.minus);
    }
    return distance;
}

}  // namespace copyspeed
