#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace copyspeed {

// The most characters a copy may hold.
inline constexpr std::size_t COPY_LIMIT = 2000;

// The line that ends a copy; it is no part of it.
inline constexpr std::string_view END_MARKER = "*";

// The copy as typed: its lines joined with nothing between them, at most COPY_LIMIT codes.
using CopyText = std::string;

enum class CopyLineOutcome : std::uint8_t { appended, end_marker, over_limit };

// One more line of copy: the end marker ends the copy (tested before the limit); a line that
// would take the copy past `limit` characters is not appended.
CopyLineOutcome addCopyLine(CopyText& copy, std::string_view line, std::size_t limit = COPY_LIMIT);

}  // namespace copyspeed
