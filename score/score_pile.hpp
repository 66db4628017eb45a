#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "command/copy_file.hpp"
#include "score/copy_score.hpp"
#include "score/html_report.hpp"
#include "score/options.hpp"
#include "score/report.hpp"

namespace copyspeed {

// A file's copy, or why it cannot be read.
using CopyRead = std::variant<CopyFile, std::error_code>;

// The grading of a run with --sent, from the sent file as read (with SENT_TEXT_LIMIT); the usage
// error, "--sent: NAME: reason", for a file that could not be read or is too long.
std::variant<Grading, std::string> gradingFrom(const ScoreOptions& options, const CopyRead& sent);

// The run of copyspeed-score on the files of `options`, in order: `read` is asked for the copy of
// file N when its turn comes, and `write` is given the standard output piece by piece, each
// file's piece as soon as it is scored. With a grading every legal copy is graded. Returns the
// exit status. Both the command line and the browser's page score through this, so that their
// outputs cannot drift apart.
int scorePile(const ScoreOptions& options, const std::function<CopyRead(std::size_t)>& read,
              const std::function<void(std::string_view)>& write, const Grading* grading = nullptr);

// The same run taken a file at a time by a caller that reads each file itself, written in several
// formats at once, each file scored once: every piece is a list with one output per format.
class PileRun {
  public:
    // `options` and `grading` (with --sent) must outlive the run.
    PileRun(const ScoreOptions& options, const std::vector<OutputFormat>& formats,
            const Grading* grading = nullptr);
    PileRun(const PileRun&) = delete;
    PileRun& operator=(const PileRun&) = delete;
    PileRun(PileRun&&) = delete;
    PileRun& operator=(PileRun&&) = delete;
    ~PileRun() = default;

    // What comes before the first file.
    [[nodiscard]] std::vector<std::string> opening() const;
    // The output of the next file of the options, from its copy as read.
    std::vector<std::string> next(const CopyRead& copy);
    [[nodiscard]] bool done() const { return index_ == options_.files.size(); }
    // What comes after the last file: the HTML report, whole.
    [[nodiscard]] std::vector<std::string> closing() const;
    // The same for a run in one format, given to `write` piece by piece.
    void writeClosing(const std::function<void(std::string_view)>& write) const;
    [[nodiscard]] int exitStatus() const { return status_; }

  private:
    const ScoreOptions& options_;
    std::vector<OutputFormat> formats_;
    std::vector<Report> reports_;
    std::optional<HtmlReport> html_;
    const Grading* grading_;
    std::size_t index_ = 0;
    int status_ = EXIT_ALL_LEGAL;
};

struct PileOutput {
    std::string output;  // what copyspeed-score writes to standard output
    int exit_status = 0;
    std::string error;  // the usage error that stopped the run before any file, if any
};

// The same run with every file given in memory: `contents[N]` holds the bytes of the file named
// `options.files[N]`, or nothing for a file that could not be read; `sent` those of the file
// that --sent names.
PileOutput scoreInMemory(const ScoreOptions& options,
                         const std::vector<std::optional<std::string>>& contents,
                         const std::optional<std::string>& sent = std::nullopt);

}  // namespace copyspeed
