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

// {refused: {option, reason, message}}: the option the refusal is about (its name, or null), the
// reason alone, and the whole message that the command line would print.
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
    val result = val::object();
    result.set("refused", refused);
    return result;
}

// The run of copyspeed-score with `arguments` in each of `formats` ("text", "csv", "json") at
// once: each output is what `copyspeed-score --format FORMAT ARGUMENTS...` would write.
// `read_copy(index, offset)` and `read_sent(offset)` give the files' chunks (see readInChunks),
// `write(format, piece, filesDone)` each piece of output as soon as it is made. Returns {status},
// the exit status, or a refusal of the command line or of the sent file.
val scorePile(const val& arguments, const val& formats, const val& read_copy, const val& read_sent,
              const val& write) {
    const auto words = emscripten::vecFromJSArray<std::string>(arguments);
    std::vector<copyspeed::OutputFormat> chosen;
    copyspeed::CommandLine command;
    for (const std::string& format : emscripten::vecFromJSArray<std::string>(formats)) {
        std::vector<std::string_view> views = {"--format", format};
        views.insert(views.end(), words.begin(), words.end());
        command = copyspeed::parseCommandLine(views);
        if (command.action != copyspeed::CommandLine::Action::score) {
            return refusal(command.refused, command.error);
        }
        chosen.push_back(command.options.format);
    }
    std::optional<copyspeed::Grading> grading;
    if (command.options.sent_file) {
        auto prepared = copyspeed::gradingFrom(
            command.options, readInChunks([&read_sent](double offset) { return read_sent(offset); },
                                          copyspeed::SENT_TEXT_LIMIT));
        if (const auto* error = std::get_if<std::string>(&prepared)) {
            return refusal(copyspeed::OptionId::sent, *error);
        }
        grading.emplace(std::move(std::get<copyspeed::Grading>(prepared)));
    }
    std::size_t done = 0;
    const int status = copyspeed::scorePileInFormats(
        command.options, chosen,
        [&read_copy, &done](std::size_t index) {
            done = index + 1;
            return readInChunks(
                [&read_copy, index](double offset) { return read_copy(index, offset); },
                copyspeed::COPY_LIMIT);
        },
        [&write, &done](std::size_t format, std::string_view piece) {
            write(format, std::string(piece), done);
        },
        grading ? &*grading : nullptr);
    val result = val::object();
    result.set("status", status);
    return result;
}

// The examiner's report of `copyspeed-score --format html ARGUMENTS...` made on `date`
// (YYYY-MM-DD): `read_copy` and `read_sent` as for scorePile, every file read to its end;
// `write(piece)` the report. Returns {status} or a refusal.
val reportPile(const val& arguments, const std::string& date, const val& read_copy,
               const val& read_sent, const val& write) {
    const auto words = emscripten::vecFromJSArray<std::string>(arguments);
    std::vector<std::string_view> views = {"--format", "html"};
    views.insert(views.end(), words.begin(), words.end());
    copyspeed::CommandLine command = copyspeed::parseCommandLine(views);
    if (command.action != copyspeed::CommandLine::Action::score) {
        return refusal(command.refused, command.error);
    }
    command.options.date = date;
    std::optional<copyspeed::Grading> grading;
    if (command.options.sent_file) {
        auto prepared = copyspeed::gradingFrom(
            command.options, readWhole([&read_sent](double offset) { return read_sent(offset); },
                                       copyspeed::SENT_TEXT_LIMIT));
        if (const auto* error = std::get_if<std::string>(&prepared)) {
            return refusal(copyspeed::OptionId::sent, *error);
        }
        grading.emplace(std::move(std::get<copyspeed::Grading>(prepared)));
    }
    const int status = copyspeed::scorePileInFormats(
        command.options, {copyspeed::OutputFormat::html},
        [&read_copy](std::size_t index) {
            return readWhole(
                [&read_copy, index](double offset) { return read_copy(index, offset); },
                copyspeed::COPY_LIMIT);
        },
        [&write](std::size_t /*format*/, std::string_view piece) { write(std::string(piece)); },
        grading ? &*grading : nullptr);
    val result = val::object();
    result.set("status", status);
    return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(copyspeed_score) {
    emscripten::function("scorePile", &scorePile);
    emscripten::function("reportPile", &reportPile);
}
