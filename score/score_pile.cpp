#include "score/score_pile.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "command/quoting.hpp"
#include "score/copy_score.hpp"
#include "score/html_report.hpp"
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
    Grading grading{SentText(text.copy), gradingRules(options), std::nullopt, text.digest};
    if (options.details) {
        grading.layout =
            timedSentLayout(text.copy, text.line_ends, options.settings.effective_speed);
    }
    return grading;
}

int scorePileInFormats(const ScoreOptions& options, const std::vector<OutputFormat>& formats,
                       const std::function<CopyRead(std::size_t)>& read,
                       const std::function<void(std::size_t, std::string_view)>& write,
                       const Grading* grading) {
    std::vector<Report> reports;
    reports.reserve(formats.size());
    // The HTML report is one document, its roster first: written once every file is in.
    std::optional<HtmlReport> html;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        reports.emplace_back(formats[i], options.settings, options.files.size() > 1,
                             grading != nullptr, options.details);
        write(i, reports.back().opening());
        if (formats[i] == OutputFormat::html) {
            html.emplace(options, grading);
        }
    }
    int status = EXIT_ALL_LEGAL;
    for (std::size_t index = 0; index < options.files.size(); ++index) {
        CopyScore score;
        const CopyRead copy = read(index);
        std::optional<Sha256Digest> digest;
        if (const auto* file = std::get_if<CopyFile>(&copy)) {
            score = scoreCopy(*file, options.settings, grading);
            digest = file->digest;
        } else {
            score.status = CopyStatus::unreadable;
        }
        for (std::size_t i = 0; i < reports.size(); ++i) {
            write(i, reports[i].fileOutput(options.files[index], score));
        }
        if (html) {
            html->add(options.files[index], score, digest);
        }
        status = std::max(status, exitStatusFor(score));
    }
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (formats[i] == OutputFormat::html) {
            write(i, html->document());
        }
    }
    return status;
}

int scorePile(const ScoreOptions& options, const std::function<CopyRead(std::size_t)>& read,
              const std::function<void(std::string_view)>& write, const Grading* grading) {
    return scorePileInFormats(
        options, {options.format}, read,
        [&write](std::size_t /*format*/, std::string_view piece) { write(piece); }, grading);
}

namespace {

// A file given whole, with the digest the report shows.
CopyFile readWithDigest(std::string_view bytes, std::size_t limit) {
    CopyFile file = readCopyFile(bytes, limit);
    file.digest = sha256(bytes);
    return file;
}

}  // namespace

PileOutput scoreInMemory(const ScoreOptions& options,
                         const std::vector<std::optional<std::string>>& contents,
                         const std::optional<std::string>& sent) {
    PileOutput pile;
    std::optional<Grading> grading;
    if (options.sent_file) {
        const CopyRead sent_read = sent ? CopyRead(readWithDigest(*sent, SENT_TEXT_LIMIT))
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
            return readWithDigest(*contents[index], COPY_LIMIT);
        },
        [&pile](std::string_view text) { pile.output += text; }, grading ? &*grading : nullptr);
    return pile;
}

}  // namespace copyspeed
