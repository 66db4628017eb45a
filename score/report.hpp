#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "command/fields.hpp"
#include "score/copy_score.hpp"
#include "score/options.hpp"
#include "speed/measurement_settings.hpp"

namespace copyspeed {

// The lines the interactive program shows for the copy, in order, without the screens' blank
// rows, prompts and closing lines, and with the blanks at their ends removed; then, for a graded
// copy, the lines of its grade. None for a file that cannot be read.
std::vector<std::string> textLines(const CopyScore& score, const MeasurementSettings& settings);

// One piece of the aligned view: its columns from `from` on.
struct ViewPiece {
    std::size_t from;
    std::size_t size;
};

// The aligned view's pieces: at most 72 columns each, each ending at the last gap within its
// first 73 columns (the gap dropped), or after 72 where it has none.
std::vector<ViewPiece> viewPieces(const AlignedView& view);

// The lines of a graded copy's details: the aligned view in pieces of at most 72 columns, its
// errors by minute and its confusions.
std::vector<std::string> detailLines(const GradeDetails& details);

// The confusions as the details show them: the most frequent first, then by the sent character's
// code point as shown, then by the copied one's.
std::vector<Confusion> orderedConfusions(const GradeDetails& details);

// A row of the aligned view, each code as it shows.
std::string shownCodes(std::string_view codes);
// The same, appended to `shown`.
void appendShownCodes(std::string& shown, std::string_view codes);

// The CSV header, and one file's row (RFC 4180 quoting), each without its line end. With
// `graded` (a run with --sent) the grade's columns follow, empty for a copy not graded.
// With `details` (--details) the details' columns follow those.
std::string csvHeader(bool graded = false, bool details = false);
std::string csvRow(std::string_view file, const CopyScore& score,
                   const MeasurementSettings& settings, bool graded = false, bool details = false);
// The cells of the row, unquoted, in the order of the header's columns.
std::vector<std::string> rowCells(std::string_view file, const CopyScore& score,
                                  const MeasurementSettings& settings, bool graded = false,
                                  bool details = false);
// One file's JSON object, the fields of the CSV row and the alignment, without its line end.
std::string jsonLine(std::string_view file, const CopyScore& score,
                     const MeasurementSettings& settings, bool graded = false,
                     bool details = false);

// The standard output of a run, file by file, every line ended by LF.
class Report {
  public:
    // With `named_blocks` (more than one file) each text block starts with "==> NAME <==" and
    // blocks are separated by an empty line, as head(1) writes them.
    // With `graded` the CSV and JSON have the grade's columns.
    // With `details` the CSV and JSON have the details' too.
    Report(OutputFormat format, const MeasurementSettings& settings, bool named_blocks,
           bool graded = false, bool details = false)
        : format_(format),
          settings_(settings),
          blocks_(named_blocks),
          graded_(graded),
          details_(details) {}

    // What comes before the first file: the CSV header.
    [[nodiscard]] std::string opening() const;
    // The output of one file; nothing in text for a file that cannot be read.
    std::string fileOutput(std::string_view file, const CopyScore& score);

  private:
    OutputFormat format_;
    MeasurementSettings settings_;
    FileBlocks blocks_;
    bool graded_;
    bool details_;
};

}  // namespace copyspeed
