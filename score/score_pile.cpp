#include "score/score_pile.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "command/quoting.hpp"
#include "score/copy_score.hpp"
#include "score/report.hpp"

namespace copyspeed {

std::variant<Grading, std::string> gradingFrom(const ScoreOptions& options, const CopyRead& sent) {
    std::string error = "--sent: " + quotedName(options.sent_file.value_or("")) + ": ";
    if (const auto* failure = std::get_if<std::error_code>(&sent)) {
        return error + failure->message();
    }
    const auto& text = std::get<CopyFile>(sent);
    if (text.too_long) {
        return error + "longer than " + std::to_string(SENT_TEXT_LIMIT) + " characters";
    }
    return Grading{SentText(text.copy), gradingRules(options)};
}

PileRun::PileRun(const ScoreOptions& options, const std::vector<OutputFormat>& formats,
                 const Grading* grading)
    : files_(options.files), settings_(options.settings), grading_(grading) {
    reports_.reserve(formats.size());
    for (const OutputFormat format : formats) {
        reports_.emplace_back(format, options.settings, options.files.size() > 1,
                              grading != nullptr);
    }
}

std::vector<std::string> PileRun::opening() const {
    std::vector<std::string> pieces;
    pieces.reserve(reports_.size());
    for (const Report& report : reports_) {
        pieces.push_back(report.opening());
    }
    return pieces;
}

std::vector<std::string> PileRun::next(const CopyRead& copy) {
    CopyScore score;
    if (const auto* file = std::get_if<CopyFile>(&copy)) {
        score = scoreCopy(*file, settings_, grading_);
    } else {
        score.status = CopyStatus::unreadable;
    }
    std::vector<std::string> pieces;
    pieces.reserve(reports_.size());
    for (Report& report : reports_) {
        pieces.push_back(report.fileOutput(files_.at(index_), score));
    }
    ++index_;
    status_ = std::max(status_, exitStatusFor(score));
    return pieces;
}

int scorePile(const ScoreOptions& options, const std::function<CopyRead(std::size_t)>& read,
              const std::function<void(std::string_view)>& write, const Grading* grading) {
    PileRun run(options, {options.format}, grading);
    write(run.opening().front());
    for (std::size_t index = 0; !run.done(); ++index) {
        write(run.next(read(index)).front());
    }
    return run.exitStatus();
}

PileOutput scoreInMemory(const ScoreOptions& options,
                         const std::vector<std::optional<std::string>>& contents,
                         const std::optional<std::string>& sent) {
    PileOutput pile;
    std::optional<Grading> grading;
    if (options.sent_file) {
        const CopyRead sent_read = sent ? CopyRead(readCopyFile(*sent, SENT_TEXT_LIMIT))
                                        : CopyRead(std::make_error_code(std::errc::io_error));
        std::variant<Grading, std::string> prepared = gradingFrom(options, sent_read);
        if (auto* error = std::get_if<std::string>(&prepared)) {
            pile.error = std::move(*error);
            pile.exit_status = EXIT_TROUBLE;
            return pile;
        }
        grading.emplace(std::move(std::get<Grading>(prepared)));
    }
    pile.exit_status = scorePile(
        options,
        [&contents](std::size_t index) -> CopyRead {
            if (index >= contents.size() || !contents[index]) {
                return std::make_error_code(std::errc::io_error);
            }
            return readCopyFile(*contents[index]);
        },
        [&pile](std::string_view text) { pile.output += text; }, grading ? &*grading : nullptr);
    return pile;
}

}  // namespace copyspeed
