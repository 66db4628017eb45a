#include "grade/alignment.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "grade/equal_run.hpp"

namespace copyspeed {
namespace {

// Outside the cells kept: above any distance, and still so after adding one.
constexpr std::int32_t UNREACHED = std::numeric_limits<std::int32_t>::max() / 2;

// Up to this many cells the band is kept whole and computed once.
constexpr std::size_t WHOLE_BAND_CELLS = std::size_t{1} << 20U;

// The cells of a table of prefix distances (rows: the sent text's prefixes; columns: the copy's)
// that an optimal script can cross, row by row. A cell (j, i) that costs D to reach still costs
// at least the difference of the two texts' rests, |(copy - i) - (sent - j)|, to finish; where the
// two exceed the distance it is on no optimal script and is dropped (Ukkonen's cut-off). A row's
// cells are those from the first kept one of the row before to the last kept one after it, and
// the dropped ones at either end of a row are not carried on.
class BandTable {
  public:
    BandTable(std::string_view copy, std::string_view sent, std::size_t distance)
        : copy_(copy),
          sent_(sent),
          distance_(static_cast<std::int64_t>(distance)),
          skew_(static_cast<std::int64_t>(copy.size()) - static_cast<std::int64_t>(sent.size())),
          first_(sent.size() + 1, 0),
          last_(sent.size() + 1, 0),
          kept_first_(sent.size() + 1, 0),
          kept_last_(sent.size() + 1, 0) {
        const std::int64_t spare = std::max<std::int64_t>((distance_ - std::abs(skew_)) / 2, 0);
        low_ = std::min<std::int64_t>(0, skew_) - spare;
        high_ = std::max<std::int64_t>(0, skew_) + spare;
    }

    [[nodiscard]] std::size_t rows() const { return sent_.size() + 1; }
    // The most cells a row can have.
    [[nodiscard]] std::size_t widest() const {
        return static_cast<std::size_t>(
                   std::min<std::int64_t>(high_ - low_, static_cast<std::int64_t>(copy_.size()))) +
               1;
    }
    [[nodiscard]] std::size_t first(std::size_t row) const { return first_[row]; }
    [[nodiscard]] std::size_t width(std::size_t row) const { return last_[row] - first_[row] + 1; }
    // False once a row kept no cell: the distance was not the texts'.
    [[nodiscard]] bool whole() const { return whole_; }

    [[nodiscard]] std::int32_t at(const std::int32_t* cells, std::size_t row,
                                  std::size_t column) const {
        if (column < first_[row] || column > last_[row]) {
            return UNREACHED;
        }
        return cells[column - first_[row]];
    }

    // Row `row` into `out` (room for widest() cells), from the row before it (none for row 0).
    // The first time a row is computed its cells are settled; again, the same cells are made.
    void computeRow(std::size_t row, const std::int32_t* before, std::int32_t* out, bool settle) {
        const std::size_t band_first = clampColumn(row, low_);
        const std::size_t band_last = clampColumn(row, high_);
        if (!settle) {
            fill(row, before, out, first_[row], last_[row]);
            return;
        }
        const std::size_t from = row == 0 ? band_first : std::max(band_first, kept_first_[row - 1]);
        // Past the last cell kept in the row before only the cell to the left leads on.
        const std::size_t reached = row == 0 ? from : kept_last_[row - 1] + 1;
        std::size_t to = from;
        std::int32_t left = UNREACHED;
        for (std::size_t column = from; column <= band_last; ++column) {
            const std::int32_t value = cell(row, before, column, left);
            if (column > reached && !kept(row, column, value)) {
                break;
            }
            out[column - from] = value;
            left = value;
            to = column;
        }
        first_[row] = from;
        last_[row] = to;
        std::size_t kept_first = from;
        while (kept_first < to && !kept(row, kept_first, out[kept_first - from])) {
            ++kept_first;
        }
        std::size_t kept_last = to;
        while (kept_last > kept_first && !kept(row, kept_last, out[kept_last - from])) {
            --kept_last;
        }
        if (!kept(row, kept_first, out[kept_first - from])) {
            whole_ = false;
        }
        kept_first_[row] = kept_first;
        kept_last_[row] = kept_last;
    }

  private:
    [[nodiscard]] std::size_t clampColumn(std::size_t row, std::int64_t diagonal) const {
        const std::int64_t column = static_cast<std::int64_t>(row) + diagonal;
        return static_cast<std::size_t>(
            std::clamp<std::int64_t>(column, 0, static_cast<std::int64_t>(copy_.size())));
    }

    // A cell that some optimal script may still cross.
    [[nodiscard]] bool kept(std::size_t row, std::size_t column, std::int32_t value) const {
        const std::int64_t rest =
            std::abs(skew_ - static_cast<std::int64_t>(column) + static_cast<std::int64_t>(row));
        return value + rest <= distance_;
    }

    [[nodiscard]] std::int32_t cell(std::size_t row, const std::int32_t* before, std::size_t column,
                                    std::int32_t left) const {
        if (row == 0) {
            return static_cast<std::int32_t>(column);
        }
        std::int32_t best = at(before, row - 1, column) + 1;
        if (column > 0) {
            const std::int32_t cost = copy_[column - 1] == sent_[row - 1] ? 0 : 1;
            best = std::min({best, at(before, row - 1, column - 1) + cost, left + 1});
        }
        return best;
    }

    void fill(std::size_t row, const std::int32_t* before, std::int32_t* out, std::size_t from,
              std::size_t to) const {
        std::int32_t left = UNREACHED;
        for (std::size_t column = from; column <= to; ++column) {
            left = cell(row, before, column, left);
            out[column - from] = left;
        }
    }

    std::string_view copy_;
    std::string_view sent_;
    std::int64_t distance_;
    std::int64_t skew_;      // the copy's length less the sent text's
    std::int64_t low_ = 0;   // the least diagonal (copy index minus sent index) in the band
    std::int64_t high_ = 0;  // and the greatest
    std::vector<std::size_t> first_;  // each row's cells computed, from first_ to last_
    std::vector<std::size_t> last_;
    std::vector<std::size_t> kept_first_;  // and of those the ones kept for the next row
    std::vector<std::size_t> kept_last_;
    bool whole_ = true;
};

// Consecutive rows of a band table, from `first_row` on.
class StoredRows {
  public:
    explicit StoredRows(const BandTable& table) : table_(&table) {}

    // Room for `cells` cells, so that appending moves none.
    void restart(std::size_t first_row, std::size_t cells) {
        first_row_ = first_row;
        starts_.clear();
        cells_.clear();
        cells_.reserve(cells);
    }
    // The next row's cells, to be filled: room for the widest row, cut to the row's width by
    // `settle`. The rows before it stay where they are.
    std::int32_t* append() {
        starts_.push_back(cells_.size());
        cells_.resize(cells_.size() + table_->widest());
        return &cells_[starts_.back()];
    }
    void settle(std::size_t row) { cells_.resize(starts_.back() + table_->width(row)); }
    [[nodiscard]] const std::int32_t* row(std::size_t row) const {
        return &cells_[starts_[row - first_row_]];
    }
    [[nodiscard]] std::int32_t at(std::size_t row, std::size_t column) const {
        return table_->at(this->row(row), row, column);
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
    CheckpointedTable(BandTable& table, std::size_t stride)
        : table_(table), stride_(stride), stretch_(table) {
        const std::size_t last_row = table.rows() - 1;
        const std::size_t last_stretch = stretchOf(last_row);
        const std::size_t stretch_first = last_stretch * stride_;
        stretch_.restart(stretch_first, (last_row - stretch_first + 2) * table.widest());
        std::vector<std::int32_t> before(table.widest());
        std::vector<std::int32_t> current(table.widest());
        for (std::size_t row = 0; row <= last_row; ++row) {
            if (row >= stretch_first) {
                const std::int32_t* above =
                    row > stretch_first ? stretch_.row(row - 1) : before.data();
                table.computeRow(row, above, stretch_.append(), true);
                stretch_.settle(row);
                if (!table.whole()) {
                    return;
                }
                continue;
            }
            table.computeRow(row, before.data(), current.data(), true);
            if (!table.whole()) {
                return;
            }
            if (row % stride_ == 0) {
                checkpoints_.emplace_back(current.begin(), current.begin() + table.width(row));
            }
            std::swap(before, current);
        }
        loaded_ = last_stretch;
    }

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
        std::size_t cells = 0;
        for (std::size_t next = first_row; next <= last_row; ++next) {
            cells += table_.width(next);
        }
        stretch_.restart(first_row, cells + table_.widest());
        std::copy(checkpoints_[stretch].begin(), checkpoints_[stretch].end(), stretch_.append());
        stretch_.settle(first_row);
        for (std::size_t next = first_row + 1; next <= last_row; ++next) {
            const std::int32_t* before = stretch_.row(next - 1);
            table_.computeRow(next, before, stretch_.append(), false);
            stretch_.settle(next);
        }
        loaded_ = stretch;
    }

  private:
    // The stretch that holds a row and the row before it.
    [[nodiscard]] std::size_t stretchOf(std::size_t row) const {
        return row == 0 ? 0 : (row - 1) / stride_;
    }

    BandTable& table_;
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

// Up to this distance the furthest reaching diagonals are kept, (distance + 1)^2 rows in all.
constexpr std::size_t DIAGONAL_LIMIT = 400;

// The furthest reaching diagonals (Ukkonen; Myers' O(ND)): for each cost e and diagonal k (copy
// index less sent index), the last row of the diagonal whose cell costs at most e. Along a
// diagonal the cost never falls, so the cells from its start to that row are those of cost e or
// less: any cell's cost is the least e whose row reaches it.
class FurthestReaching {
  public:
    // The diagonals up to cost `limit`; reached() tells whether the texts' ends are within it.
    // A cell of cost e on diagonal k still costs at least |k - skew| to finish (skew: the
    // copy's length less the sent text's), so where e + |k - skew| passes the limit no optimal
    // script crosses it and the diagonal is left unreached (Ukkonen's cut-off): every cell of
    // an optimal script is still reached at its cost, through cells that are kept.
    FurthestReaching(std::string_view copy, std::string_view sent, std::size_t limit)
        : copy_(copy), sent_(sent) {
        const auto copy_size = static_cast<std::int64_t>(copy.size());
        const auto sent_size = static_cast<std::int64_t>(sent.size());
        const std::int64_t skew = copy_size - sent_size;
        const auto most = static_cast<std::int64_t>(limit);
        for (std::int64_t cost = 0; cost <= most; ++cost) {
            // Diagonals -cost - 2 to cost + 2, the outer ones never reached, so that the next
            // cost reads its neighbours without a test.
            start_.push_back(rows_.size());
            rows_.resize(rows_.size() + static_cast<std::size_t>((2 * cost) + 5), NONE);
            std::int32_t* const here = rows_.data() + start_.back() + cost + 2;
            const std::int32_t* const before =
                cost == 0 ? nullptr : rows_.data() + start_[start_.size() - 2] + cost + 1;
            const std::int64_t spare = most - cost;
            const std::int64_t first = std::max({-cost, -sent_size, skew - spare});
            const std::int64_t last = std::min({cost, copy_size, skew + spare});
            for (std::int64_t k = first; k <= last; ++k) {
                std::int64_t row = 0;
                if (cost > 0) {
                    // A replacement on the diagonal, a missed character from the one above it,
                    // an extra one from the one below.
                    row = std::max({std::int64_t{before[k]} + 1, std::int64_t{before[k + 1]} + 1,
                                    std::int64_t{before[k - 1]}});
                    row = std::min({row, sent_size, copy_size - k});
                    if (row < std::max<std::int64_t>(0, -k)) {
                        continue;
                    }
                }
                const auto at = static_cast<std::size_t>(row);
                const auto column = static_cast<std::size_t>(row + k);
                row += static_cast<std::int64_t>(
                    equalRun(sent.data() + at, copy.data() + column,
                             std::min(sent.size() - at, copy.size() - column)));
                here[k] = static_cast<std::int32_t>(row);
            }
            if (lastRow(cost, skew) == sent_size) {
                distance_ = static_cast<std::size_t>(cost);
                return;
            }
        }
    }

    [[nodiscard]] bool reached() const { return distance_.has_value(); }
    [[nodiscard]] std::size_t distance() const { return *distance_; }

    // The script, traced back from the ends of both texts by the preferences. Where the two
    // characters are the same the diagonal costs as much as the cell (an optimal script may
    // always match them). Elsewhere, with the cell's cost e known, a neighbour costs e - 1
    // exactly where its diagonal's furthest row at cost e - 1 reaches it: each step is one look.
    [[nodiscard]] std::vector<EditStep> script() const {
        // As many steps as sent characters and extra ones, of which there are at most the cost.
        std::vector<EditStep> steps(sent_.size() + std::min(copy_.size(), *distance_));
        std::size_t next = steps.size();  // filled from the end back
        std::size_t row = sent_.size();
        std::size_t column = copy_.size();
        auto here = static_cast<std::int64_t>(*distance_);
        while (row > 0 || column > 0) {
            if (row > 0 && column > 0) {
                if (copy_[column - 1] == sent_[row - 1]) {
                    steps[--next] = EditStep::match;
                    --row;
                    --column;
                    continue;
                }
                if (reaches(here - 1, row - 1, column - 1)) {
                    steps[--next] = EditStep::replaced;
                    --row;
                    --column;
                    --here;
                    continue;
                }
            }
            if (row > 0 && reaches(here - 1, row - 1, column)) {
                steps[--next] = EditStep::missed;
                --row;
                --here;
                continue;
            }
            steps[--next] = EditStep::extra;
            --column;
            --here;
        }
        steps.erase(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(next));
        return steps;
    }

  private:
    static constexpr std::int32_t NONE = -2;

    // Whether the cell of row `row` (the sent text's first `row` characters) and column `column`
    // costs at most `cost`: along a diagonal the cost never falls.
    [[nodiscard]] bool reaches(std::int64_t cost, std::size_t row, std::size_t column) const {
        const std::int64_t k = static_cast<std::int64_t>(column) - static_cast<std::int64_t>(row);
        return lastRow(cost, k) >= static_cast<std::int64_t>(row);
    }

    [[nodiscard]] std::int64_t lastRow(std::int64_t cost, std::int64_t k) const {
        if (cost < 0 || k < -cost || k > cost) {
            return NONE;
        }
        return rows_[start_[static_cast<std::size_t>(cost)] +
                     static_cast<std::size_t>(k + cost + 2)];
    }

    std::string_view copy_;
    std::string_view sent_;
    std::vector<std::size_t> start_;  // where each cost's diagonals start in rows_
    std::vector<std::int32_t> rows_;  // for cost e, diagonals -e - 2 to e + 2
    std::optional<std::size_t> distance_;
};

}  // namespace

std::vector<EditStep> editScript(std::string_view copy, std::string_view sent,
                                 std::size_t distance) {
    if (distance <= DIAGONAL_LIMIT) {
        const FurthestReaching diagonals(copy, sent, distance);
        if (diagonals.reached() && diagonals.distance() == distance) {
            return diagonals.script();
        }
    }
    return editScriptInBand(copy, sent, distance);
}

std::vector<EditStep> editScriptInBand(std::string_view copy, std::string_view sent,
                                       std::size_t distance) {
    BandTable band(copy, sent, distance);
    CheckpointedTable table(band, strideFor(band));
    if (!band.whole() || table.at(sent.size(), copy.size()) > static_cast<std::int32_t>(distance)) {
        // Not the distance: the whole table holds the script.
        return editScriptInBand(copy, sent, copy.size() + sent.size());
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
