#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace copyspeed {

// The most characters a copy may hold, and the number of copy cells.
inline constexpr int COPY_LIMIT = 2000;

// The copy as typed: the lines joined with nothing between them, at most COPY_LIMIT characters.
using CopyText = std::string;

// The copy one character per cell, indexed 1 to COPY_LIMIT.
struct CopyCells {
    std::array<char, COPY_LIMIT> cells{};

    char& operator[](int index) { return cells[index - 1]; }
    char operator[](int index) const { return cells[index - 1]; }
};

}  // namespace copyspeed
