#include "score/score_pile.hpp"

#include <algorithm>

#include "score/copy_score.hpp"
#include "score/report.hpp"

namespace copyspeed {

int scorePile(const ScoreOptions& options, const std::function<CopyRead(std::size_t)>& read,
              const std::function<void(std::string_view)>& write) {
    Report report(options.format, options.settings, options.files.size() > 1);
    int status = EXIT_ALL_LEGAL;
    write(report.opening());
    for (std::size_t index = 0; index < options.files.size(); ++index) {
        CopyScore score;
        const CopyRead copy = read(index);
        if (const auto* file = std::get_if<CopyFile>(&copy)) {
            score = scoreCopy(*file, options.settings);
        } else {
            score.status = CopyStatus::unreadable;
        }
        write(report.entry(options.files[index], score));
        status = std::max(status, exitStatusFor(score.status));
    }
    return status;
}

PileOutput scoreInMemory(const ScoreOptions& options,
                         const std::vector<std::optional<std::string>>& contents) {
    PileOutput pile;
    pile.exit_status = scorePile(
        options,
        [&contents](std::size_t index) -> CopyRead {
            if (index >= contents.size() || !contents[index]) {
                return std::make_error_code(std::errc::io_error);
            }
            return readCopyFile(*contents[index]);
        },
        [&pile](std::string_view text) { pile.output += text; });
    return pile;
}

}  // namespace copyspeed
