#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "digest/sha256.hpp"
#include "score/copy_score.hpp"
#include "score/options.hpp"

namespace copyspeed {

inline constexpr std::string_view DEFAULT_REPORT_TITLE = "copyspeed-score report";

// Text for HTML: the characters that markup would take escaped, every byte that is not UTF-8 as
// U+FFFD, and every control character and bidirectional control shown as a visible escape
// ("\u202E"), so that no name or title becomes markup or reorders what stands beside it.
std::string htmlText(std::string_view text);
// The same, appended to `out`.
void appendHtmlText(std::string& out, std::string_view text);

// The date of a SOURCE_DATE_EPOCH value (seconds since 1970 in UTC, a whole number) as
// YYYY-MM-DD; none when it is no such number.
std::optional<std::string> utcDateOfEpoch(std::string_view seconds);

// The examiner's report: one self-contained HTML document with the settings, a roster of every
// file and a section for each, printed each on a page of its own. Nothing in it is loaded from
// elsewhere and it holds no script; its Content-Security-Policy allows nothing but its own style.
class HtmlReport {
  public:
    // `grading`: the run's grading, if any; `date`: the day the report is made, YYYY-MM-DD.
    HtmlReport(const ScoreOptions& options, const Grading* grading);

    // One file, in order, with the digest of its contents (none for a file that was not read).
    void add(std::string_view file, const CopyScore& score,
             const std::optional<Sha256Digest>& digest);

    // The whole document, given to `put` piece by piece: the sections as they were kept, the
    // rest around them, never one copy of the whole.
    void write(const std::function<void(std::string_view)>& put) const;
    // The same as one text.
    [[nodiscard]] std::string document() const;

  private:
    const ScoreOptions& options_;
    const Grading* grading_;
    std::string roster_;
    std::vector<std::string> sections_;  // one a file, each its own piece of the document
    std::size_t files_ = 0;
};

}  // namespace copyspeed
