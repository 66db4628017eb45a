/*
 * Scores a list of copies in order and gives their output in one or more formats. gradingFrom
 * turns the sent text into a Grading, or into an error text. PileRun takes one copy at a time,
 * scores it once and hands that score to a Report per format and, for HTML, to a single
 * HtmlReport. scorePile drives a PileRun through opening, next until done, and writeClosing;
 * scoreInMemory feeds scorePile from strings and gathers what it writes.
 */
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
    // The layout starts out empty and is filled below only for a run with details.
    Grading grading{SentText(text.copy), gradingRules(options), std::nullopt, text.digest};
    if (options.details) {
        grading.layout =
            timedSentLayout(text.copy, text.line_ends, options.settings.effective_speed);
    }
    return grading;
}

PileRun::PileRun(const ScoreOptions& options, const std::vector<OutputFormat>& formats,
                 const Grading* grading)
    : options_(options), formats_(formats), grading_(grading) {
    reports_.reserve(formats.size());
    for (const OutputFormat format : formats) {
        // Blocks are named from two files on; a single file's output carries no name line.
        reports_.emplace_back(format, options.settings, options.files.size() > 1,
                              grading != nullptr, options.details);
        // The HTML report is one document, its roster first: written once every file is in.
        if (format == OutputFormat::html && !html_) {
            // One HtmlReport serves the run, even if `formats` lists html twice.
            html_.emplace(options, grading);
        }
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
    std::optional<Sha256Digest> digest;
    if (const auto* file = std::get_if<CopyFile>(&copy)) {
        score = scoreCopy(*file, options_.settings, grading_);
        digest = file->digest;
    } else {
        // The score keeps its defaults but for the status, and `digest` stays empty; the file
        // still gets its place in every report.
        score.status = CopyStatus::unreadable;
    }
    // The name comes from the run's own count, so copies must arrive in the order of
    // `options.files`; at() throws on a call after the last one.
    const std::string& name = options_.files.at(index_);
    std::vector<std::string> pieces;
    pieces.reserve(reports_.size());
    for (Report& report : reports_) {
        pieces.push_back(report.fileOutput(name, score));
    }
    if (html_) {
        html_->add(name, score, digest);
    }
    ++index_;
    // The highest status so far is kept, so a later legal copy cannot lower it.
    status_ = std::max(status_, exitStatusFor(score));
    return pieces;
}

std::vector<std::string> PileRun::closing() const {
    std::vector<std::string> pieces;
    pieces.reserve(formats_.size());
    for (const OutputFormat format : formats_) {
        // A format without a closing gets an empty string, which keeps the pieces in step with
        // `formats_`.
        pieces.push_back(format == OutputFormat::html ? html_->document() : std::string());
    }
    return pieces;
}

// Looks at the first format alone, so the run must have at least one.
void PileRun::writeClosing(const std::function<void(std::string_view)>& write) const {
    if (formats_.front() == OutputFormat::html) {
        html_->write(write);
    }
}

int scorePile(const ScoreOptions& options, const std::function<CopyRead(std::size_t)>& read,
              const std::function<void(std::string_view)>& write, const Grading* grading) {
    PileRun run(options, {options.format}, grading);
    write(run.opening().front());
    for (std::size_t index = 0; !run.done(); ++index) {
        // `index` and the run's own count advance together; each file is read only when the one
        // before it has been written.
        write(run.next(read(index)).front());
    }
    run.writeClosing(write);
    return run.exitStatus();
}

namespace {

// A file given whole, with the digest the report shows.
CopyFile readWithDigest(std::string_view bytes, std::size_t limit) {
    CopyFile file = readCopyFile(bytes, limit);
    // The digest covers all the bytes given, whatever `limit` makes of the text.
    file.digest = sha256(bytes);
    return file;
}

}  // namespace

PileOutput scoreInMemory(const ScoreOptions& options,
                         const std::vector<std::optional<std::string>>& contents,
                         const std::optional<std::string>& sent) {
    PileOutput pile;
    // Declared out here because the run keeps a pointer to it until scorePile returns.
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
            // A list shorter than `options.files` counts as unreadable files at its end.
            if (index >= contents.size() || !contents[index]) {
                return std::make_error_code(std::errc::io_error);
            }
            return readWithDigest(*contents[index], COPY_LIMIT);
        },
        [&pile](std::string_view text) { pile.output += text; }, grading ? &*grading : nullptr);
    return pile;
}

}  // namespace copyspeed
