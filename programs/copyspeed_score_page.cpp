// The page's way into copyspeed-score, called in the page's worker: the same command line and the
// same run, each file read through JavaScript a chunk at a time, as the command line reads it.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "command/copy_file.hpp"
#include "digest/sha256.hpp"
#include "score/options.hpp"
#include "score/score_pile.hpp"

namespace {

using emscripten::val;

// A file read chunk by chunk: `chunk_at(offset)`, which returns the bytes from `offset` (a
// Uint8Array, empty at the end) or null when the file cannot be read. Reading stops once the
// copy is settled, where the command line stops.
copyspeed::CopyRead readInChunks(const std::function<val(double)>& chunk_at, std::size_t limit) {
    copyspeed::CopyFileReader reader(limit);
    double offset = 0;
    while (!reader.settled()) {
        const val chunk = chunk_at(offset);
        if (chunk.isNull()) {
            return std::make_error_code(std::errc::io_error);
        }
        const auto bytes = chunk.as<std::string>();
        if (bytes.empty()) {
            break;
        }
        reader.feed(bytes);
        offset += static_cast<double>(bytes.size());
    }
    return reader.finish();
}

// The same copy read to the file's end, for the SHA-256 of its whole contents that the report
// records.
copyspeed::CopyRead readWhole(const std::function<val(double)>& chunk_at, std::size_t limit) {
    copyspeed::CopyFileReader reader(limit);
    copyspeed::Sha256 contents;
    double offset = 0;
    while (true) {
        const val chunk = chunk_at(offset);
        if (chunk.isNull()) {
            return std::make_error_code(std::errc::io_error);
        }
        const auto bytes = chunk.as<std::string>();
        if (bytes.empty()) {
            break;
        }
        reader.feed(bytes);
        contents.update(bytes);
        offset += static_cast<double>(bytes.size());
    }
    copyspeed::CopyFile file = reader.finish();
    file.digest = contents.finish();
    return file;
}

// {option, reason, message}: the option the refusal is about (its name, or null), the reason
// alone, and the whole message that the command line would print.
val refusal(std::optional<copyspeed::OptionId> option, const std::string& error) {
    val refused = val::object();
    std::string reason = error;
    refused.set("option", val::null());
    for (const copyspeed::CommandOption& candidate : copyspeed::OPTIONS) {
        if (option == candidate.id) {
            refused.set("option", std::string(candidate.name));
            // The error is "NAME: reason".
            reason = error.substr(candidate.name.size() + 2);
        }
    }
    refused.set("reason", reason);
    refused.set("message", "copyspeed-score: " + error);
    return refused;
}

val piecesOf(const std::vector<std::string>& pieces) {
    val array = val::array();
    for (const std::string& piece : pieces) {
        array.call<void>("push", piece);
    }
    return array;
}

// The run of copyspeed-score with `arguments` in each of `formats` ("text", "csv", "json") at
// once, taken a file at a time so that the page reads the files as it likes: each output is what
// `copyspeed-score --format FORMAT ARGUMENTS...` would write. In order: refusal(), then with
// --sent grade(readSent), then opening(), then next(readCopy) for each file, then closing();
// every piece is an array of one text per format. A reader is called with an offset (see
// readInChunks).
class PageRun {
  public:
    PageRun(const val& arguments, const val& formats)
        : words_(emscripten::vecFromJSArray<std::string>(arguments)) {
        for (const std::string& format : emscripten::vecFromJSArray<std::string>(formats)) {
            std::vector<std::string_view> views = {"--format", format};
            views.insert(views.end(), words_.begin(), words_.end());
            command_ = copyspeed::parseCommandLine(views);
            if (command_.action != copyspeed::CommandLine::Action::score) {
                refused_ = refusal(command_.refused, command_.error);
                return;
            }
            formats_.push_back(command_.options.format);
        }
    }

    // The refusal of the command line, or null.
    [[nodiscard]] val refused() const { return refused_; }

    // Whether the run grades against a sent text.
    [[nodiscard]] bool graded() const { return command_.options.sent_file.has_value(); }

    // Reads the sent text; the refusal of it, or null.
    val grade(const val& read_sent) {
        auto prepared = copyspeed::gradingFrom(
            command_.options,
            readInChunks([&read_sent](double offset) { return read_sent(offset); },
                         copyspeed::SENT_TEXT_LIMIT));
        if (const auto* error = std::get_if<std::string>(&prepared)) {
            return refusal(copyspeed::OptionId::sent, *error);
        }
        grading_.emplace(std::move(std::get<copyspeed::Grading>(prepared)));
        return val::null();
    }

    val opening() {
        run_.emplace(command_.options, formats_, grading_ ? &*grading_ : nullptr);
        return piecesOf(run_->opening());
    }

    val next(const val& read_copy) {
        return piecesOf(run_->next(readInChunks(
            [&read_copy](double offset) { return read_copy(offset); }, copyspeed::COPY_LIMIT)));
    }

    [[nodiscard]] val closing() const { return piecesOf(run_->closing()); }

    [[nodiscard]] int status() const { return run_ ? run_->exitStatus() : copyspeed::EXIT_TROUBLE; }

  private:
    std::vector<std::string> words_;
    copyspeed::CommandLine command_;
    std::vector<copyspeed::OutputFormat> formats_;
    val refused_ = val::null();
    std::optional<copyspeed::Grading> grading_;
    std::optional<copyspeed::PileRun> run_;
};

// {refused}: a run refused.
val refusedRun(const val& refused) {
    val result = val::object();
    result.set("refused", refused);
    return result;
}

// The examiner's report of `copyspeed-score --format html ARGUMENTS...` made on `date`
// (YYYY-MM-DD): `read_copy(index, offset)` and `read_sent(offset)` as for PageRun, every file read
// to its end; `write(piece)` the report. Returns {status} or a refusal.
val reportPile(const val& arguments, const std::string& date, const val& read_copy,
               const val& read_sent, const val& write) {
    const auto words = emscripten::vecFromJSArray<std::string>(arguments);
    std::vector<std::string_view> views = {"--format", "html"};
    views.insert(views.end(), words.begin(), words.end());
    copyspeed::CommandLine command = copyspeed::parseCommandLine(views);
    if (command.action != copyspeed::CommandLine::Action::score) {
        return refusedRun(refusal(command.refused, command.error));
    }
    command.options.date = date;
    std::optional<copyspeed::Grading> grading;
    if (command.options.sent_file) {
        auto prepared = copyspeed::gradingFrom(
            command.options, readWhole([&read_sent](double offset) { return read_sent(offset); },
                                       copyspeed::SENT_TEXT_LIMIT));
        if (const auto* error = std::get_if<std::string>(&prepared)) {
            return refusedRun(refusal(copyspeed::OptionId::sent, *error));
        }
        grading.emplace(std::move(std::get<copyspeed::Grading>(prepared)));
    }
    copyspeed::PileRun run(command.options, {copyspeed::OutputFormat::html},
                           grading ? &*grading : nullptr);
    write(run.opening().front());
    for (std::size_t index = 0; !run.done(); ++index) {
        write(run.next(readWhole(
                           [&read_copy, index](double offset) { return read_copy(index, offset); },
                           copyspeed::COPY_LIMIT))
                  .front());
    }
    run.writeClosing([&write](std::string_view piece) { write(std::string(piece)); });
    val result = val::object();
    result.set("status", run.exitStatus());
    return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(copyspeed_score) {
    emscripten::class_<PageRun>("PageRun")
        .constructor<const val&, const val&>()
        .function("refused", &PageRun::refused)
        .function("graded", &PageRun::graded)
        .function("grade", &PageRun::grade)
        .function("opening", &PageRun::opening)
        .function("next", &PageRun::next)
        .function("closing", &PageRun::closing)
        .function("status", &PageRun::status);
    emscripten::function("reportPile", &reportPile);
}
