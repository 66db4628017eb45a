#include "grade/alignment.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace copyspeed {
namespace {

// Outside the band: above any distance, and still so after adding one.
constexpr std::int32_t UNREACHED = std::numeric_limits<std::int32_t>::max() / 2;

// Up to this many cells the band is kept whole and computed once.
constexpr std::size_t WHOLE_BAND_CELLS = std::size_t{1} << 20U;

// The cells of a table of prefix distances (rows: the sent text's prefixes; columns: the copy's)
// that an optimal script can cross, row by row.
class BandTable {
  public:
    BandTable(std::string_view copy, std::string_view sent, std::size_t distance)
        : copy_(copy), sent_(sent) {
        const auto copy_size = static_cast<std::int64_t>(copy.size());
        const std::int64_t skew = copy_size - static_cast<std::int64_t>(sent.size());
        const std::int64_t spare = (static_cast<std::int64_t>(distance) - std::abs(skew)) / 2;
        low_ = std::min<std::int64_t>(0, skew) - std::max<std::int64_t>(spare, 0);
        high_ = std::max<std::int64_t>(0, skew) + std::max<std::int64_t>(spare, 0);
    }

    [[nodiscard]] std::size_t rows() const { return sent_.size() + 1; }
    [[nodiscard]] std::size_t first(std::size_t row) const { return clampColumn(row, low_); }
    [[nodiscard]] std::size_t last(std::size_t row) const { return clampColumn(row, high_); }
    [[nodiscard]] std::size_t width(std::size_t row) const { return last(row) - first(row) + 1; }
    [[nodiscard]] std::size_t widest() const {
        return static_cast<std::size_t>(
            std::min<std::int64_t>(high_ - low_, static_cast<std::int64_t>(copy_.size())) + 1);
    }

    // Row `row` into `out` (width(row) cells), from the row before it (none for row 0).
    void computeRow(std::size_t row, const std::int32_t* before, std::int32_t* out) const {
        const std::size_t first_column = first(row);
        const std::size_t last_column = last(row);
        if (row == 0) {
            for (std::size_t column = first_column; column <= last_column; ++column) {
                out[column - first_column] = static_cast<std::int32_t>(column);
            }
            return;
        }
        const std::size_t before_first = first(row - 1);
        const std::size_t before_last = last(row - 1);
        const auto above = [&](std::size_t column) {
            return column < before_first || column > before_last ? UNREACHED
                                                                 : before[column - before_first];
        };
        const char sent_character = sent_[row - 1];
        std::int32_t left = UNREACHED;
        for (std::size_t column = first_column; column <= last_column; ++column) {
            std::int32_t best = above(column) + 1;
            if (column > 0) {
                const std::int32_t cost = copy_[column - 1] == sent_character ? 0 : 1;
                best = std::min({best, above(column - 1) + cost, left + 1});
            }
            out[column - first_column] = best;
            left = best;
        }
    }

    [[nodiscard]] std::string_view copy() const { return copy_; }
    [[nodiscard]] std::string_view sent() const { return sent_; }

  private:
    [[nodiscard]] std::size_t clampColumn(std::size_t row, std::int64_t diagonal) const {
        const std::int64_t column = static_cast<std::int64_t>(row) + diagonal;
        return static_cast<std::size_t>(
            std::clamp<std::int64_t>(column, 0, static_cast<std::int64_t>(copy_.size())));
    }

    std::string_view copy_;
    std::string_view sent_;
    std::int64_t low_ = 0;   // the least diagonal (copy index minus sent index) in the band
    std::int64_t high_ = 0;  // and the greatest
};

// Consecutive rows of a band table, from `first_row` on.
class StoredRows {
  public:
    explicit StoredRows(const BandTable& table) : table_(&table) {}

    // Room for rows `first_row` to `last_row`, so that appending them moves none.
    void restart(std::size_t first_row, std::size_t last_row) {
        first_row_ = first_row;
        starts_.clear();
        cells_.clear();
        std::size_t cells = 0;
        for (std::size_t row = first_row; row <= last_row; ++row) {
            cells += table_->width(row);
        }
        cells_.reserve(cells);
    }
    // The next row's cells, to be filled; the rows before it stay where they are.
    std::int32_t* append() {
        const std::size_t row = first_row_ + starts_.size();
        starts_.push_back(cells_.size());
        cells_.resize(cells_.size() + table_->width(row));
        return &cells_[starts_.back()];
    }
    [[nodiscard]] const std::int32_t* row(std::size_t row) const {
        return &cells_[starts_[row - first_row_]];
    }
    [[nodiscard]] std::int32_t at(std::size_t row, std::size_t column) const {
        if (column < table_->first(row) || column > table_->last(row)) {
            return UNREACHED;
        }
        return this->row(row)[column - table_->first(row)];
    }

  private:
    const BandTable* table_;
    std::size_t first_row_ = 0;
    std::vector<std::size_t> starts_;
    std::vector<std::int32_t> cells_;
};

// The checkpoint scheme: every `stride`-th row kept on the way forward, and the rows of one
// stretch between two of them (both included) recomputed when the way back reaches it.
class CheckpointedTable {
  public:
    CheckpointedTable(const BandTable& table, std::size_t stride)
        : table_(table), stride_(stride), stretch_(table) {
        const std::size_t last_row = table.rows() - 1;
        const std::size_t last_stretch = stretchOf(last_row);
        stretch_.restart(last_stretch * stride_, last_row);
        std::vector<std::int32_t> before(table.widest());
        std::vector<std::int32_t> current(table.widest());
        for (std::size_t row = 0; row <= last_row; ++row) {
            table.computeRow(row, before.data(), current.data());
            const std::size_t width = table.width(row);
            if (row % stride_ == 0 && row < last_stretch * stride_) {
                checkpoints_.emplace_back(current.begin(), current.begin() + width);
            }
            if (row >= last_stretch * stride_) {
                std::copy_n(current.begin(), width, stretch_.append());
            }
            std::swap(before, current);
        }
        loaded_ = last_stretch;
    }

    // The cell, once rows `row` and `row - 1` (for a row above 0) are loaded by `load`.
    [[nodiscard]] std::int32_t at(std::size_t row, std::size_t column) const {
        return stretch_.at(row, column);
    }

    // Makes rows `row` and `row - 1` available.
    void load(std::size_t row) {
        const std::size_t stretch = stretchOf(row);
        if (stretch == loaded_) {
            return;
        }
        const std::size_t first_row = stretch * stride_;
        const std::size_t last_row = std::min(first_row + stride_, table_.rows() - 1);
        stretch_.restart(first_row, last_row);
        std::copy(checkpoints_[stretch].begin(), checkpoints_[stretch].end(), stretch_.append());
        for (std::size_t next = first_row + 1; next <= last_row; ++next) {
            const std::int32_t* before = stretch_.row(next - 1);
            table_.computeRow(next, before, stretch_.append());
        }
        loaded_ = stretch;
    }

  private:
    // The stretch that holds a row and the row before it.
    [[nodiscard]] std::size_t stretchOf(std::size_t row) const {
        return row == 0 ? 0 : (row - 1) / stride_;
    }

    const BandTable& table_;
    std::size_t stride_;
    std::vector<std::vector<std::int32_t>> checkpoints_;
    StoredRows stretch_;
    std::size_t loaded_ = 0;
};

std::size_t strideFor(const BandTable& table) {
    if (table.rows() * table.widest() <= WHOLE_BAND_CELLS) {
        return table.rows();
    }
    return static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(table.rows()))));
}

}  // namespace

std::vector<EditStep> editScript(std::string_view copy, std::string_view sent,
                                 std::size_t distance) {
    BandTable band(copy, sent, distance);
    CheckpointedTable table(band, strideFor(band));
    if (table.at(sent.size(), copy.size()) > static_cast<std::int32_t>(distance)) {
        // Not the distance: the whole table holds the script.
        return editScript(copy, sent, std::max(copy.size(), sent.size()));
    }
    // The traceback, from the ends of both texts.
    std::vector<EditStep> steps;
    std::size_t row = sent.size();
    std::size_t column = copy.size();
    while (row > 0 || column > 0) {
        table.load(row);
        const std::int32_t here = table.at(row, column);
        if (row > 0 && column > 0) {
            const bool equal = copy[column - 1] == sent[row - 1];
            if (table.at(row - 1, column - 1) + (equal ? 0 : 1) == here) {
                steps.push_back(equal ? EditStep::match : EditStep::replaced);
                --row;
                --column;
                continue;
            }
        }
        if (row > 0 && table.at(row - 1, column) + 1 == here) {
            steps.push_back(EditStep::missed);
            --row;
            continue;
        }
        steps.push_back(EditStep::extra);
        --column;
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

}  // namespace copyspeed
