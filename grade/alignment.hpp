#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace copyspeed {

// One step of an edit script that turns a copy into the sent text.
enum class EditStep : std::uint8_t {
    match,     // a copy character that is the sent one
    replaced,  // a copy character in place of the sent one
    missed,    // a sent character the copy lacks
    extra,     // a copy character that was not sent
};

// The optimal edit script from `copy` to `sent`, in order, given their edit distance: the one
// found by tracing back from the ends of both texts through the table of prefix distances, at each
// step preferring a match or a replacement, then a missed character, then an extra one. So the
// script depends on the texts alone.
//
// Up to a few hundred errors the costs come from the furthest reaching diagonals, in time about
// the texts' lengths and the square of the distance; beyond, from editScriptInBand.
std::vector<EditStep> editScript(std::string_view copy, std::string_view sent,
                                 std::size_t distance);

// The same script from the table's cells that an optimal script can cross: a cell on diagonal t
// (copy index minus sent index) costs at least |t| + |t - (|copy| - |sent|)|, so the band of
// those within `distance` holds every one, and of those the cells whose cost and the difference of
// the texts' rests pass the distance are dropped. The rows, one per sent character, are kept every
// sqrt(rows) rows on the way forward and recomputed a stretch at a time on the way back, so that
// the memory is about 2 sqrt(|sent|) rows of at most |copy| + 1 cells.
std::vector<EditStep> editScriptInBand(std::string_view copy, std::string_view sent,
                                       std::size_t distance);

}  // namespace copyspeed
