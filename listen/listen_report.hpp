#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "command/fields.hpp"
#include "hearing/hearing.hpp"
#include "listen/listen_options.hpp"

namespace copyspeed {

enum class ListenStatus : std::uint8_t { decoded, no_morse, ratio_out_of_range, unreadable };

inline constexpr double LISTEN_RATIO_MIN = 0.1;
inline constexpr double LISTEN_RATIO_MAX = 1.9;

struct ListenResult {
    ListenStatus status = ListenStatus::unreadable;
    Hearing hearing;
    std::optional<std::int64_t> ratio_thousandths;  // with --speed, once decoded
};

// The status and ratio of what a recording gave, for the speed setting if there is one.
ListenResult listenResult(const Hearing& hearing, std::optional<std::int16_t> speed);
ListenResult unreadableResult();

// A figure in thousandths, rounded with a half away from zero, and written with three decimals.
std::int64_t thousandths(double value);
std::string threeDecimals(std::int64_t thousandths);

// Writes the results of the files in the chosen format, each as soon as it is known.
class ListenReport {
  public:
    ListenReport(ListenFormat format, std::optional<std::int16_t> speed, bool named_blocks)
        : format_(format), speed_(speed), blocks_(named_blocks) {}

    // What comes before the first file (the CSV's header).
    [[nodiscard]] std::string opening() const;
    std::string fileOutput(std::string_view file, const ListenResult& result);

  private:
    ListenFormat format_;
    std::optional<std::int16_t> speed_;
    FileBlocks blocks_;
};

// The status's exit code: 0 decoded, 1 no Morse or out of range, 2 unreadable.
int exitStatus(ListenStatus status);

}  // namespace copyspeed
