#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "command/copy_files.hpp"
#include "command/file_access.hpp"
#include "command/program_messages.hpp"
#include "command/quoting.hpp"
#include "score/copy_score.hpp"
#include "score/html_report.hpp"
#include "score/options.hpp"
#include "score/score_pile.hpp"

namespace {

constexpr std::string_view PROGRAM = "copyspeed-score";

// Each piece (a file's result) goes out whole as soon as it is made: a pile interrupted by a
// signal keeps every result already written.
void writeOut(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// "copyspeed-score: NAME: reason", after everything written so far, so that a terminal shows
// both in order.
void complain(std::string_view message) {
    copyspeed::complain(PROGRAM, message);
}

void tryHelp() {
    copyspeed::suggestHelp(PROGRAM);
}

// The report's date: SOURCE_DATE_EPOCH's day in UTC when it is set, for a report made again
// byte for byte; else today's local date. None for a value that is no number of seconds.
std::optional<std::string> reportDate() {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        return copyspeed::utcDateOfEpoch(epoch);
    }
    const std::time_t now = std::time(nullptr);
    std::array<char, 16> date{};
    const std::tm* local = std::localtime(&now);
    if (local == nullptr || std::strftime(date.data(), date.size(), "%Y-%m-%d", local) == 0) {
        return std::nullopt;
    }
    return std::string(date.data());
}

int scoreFiles(copyspeed::ScoreOptions options) {
    if (options.format == copyspeed::OutputFormat::html) {
        const std::optional<std::string> date = reportDate();
        if (!date) {
            complain("SOURCE_DATE_EPOCH: not a whole number of seconds up to the year 9999");
            return copyspeed::EXIT_TROUBLE;
        }
        options.date = *date;
    }
    // The report records the digest of every file.
    copyspeed::CopyFiles files(copyspeed::STANDARD_INPUT,
                               options.format == copyspeed::OutputFormat::html);
    // The lists of names first: they decide which files there are.
    if (const std::optional<std::string> error = copyspeed::addListedFiles(
            options, [&files](const std::string& list) { return files.readNames(list); })) {
        complain(*error);
        tryHelp();
        return copyspeed::EXIT_TROUBLE;
    }
    // The sent text first, so that "--sent -" takes standard input before any copy does.
    std::optional<copyspeed::Grading> grading;
    if (options.sent_file) {
        auto prepared = copyspeed::gradingFrom(
            options, files.read(*options.sent_file, copyspeed::SENT_TEXT_LIMIT));
        if (const auto* error = std::get_if<std::string>(&prepared)) {
            complain(*error);
            tryHelp();
            return copyspeed::EXIT_TROUBLE;
        }
        grading.emplace(std::move(std::get<copyspeed::Grading>(prepared)));
    }
    return copyspeed::scorePile(
        options,
        [&](std::size_t index) {
            const std::string& name = options.files[index];
            copyspeed::CopyRead copy = files.read(name);
            if (const auto* error = std::get_if<std::error_code>(&copy)) {
                complain(copyspeed::quotedName(name) + ": " + error->message());
            }
            return copy;
        },
        writeOut, grading ? &*grading : nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    copyspeed::useBinaryStandardStreams();
    using copyspeed::CommandLine;
    const std::vector<std::string> arguments = copyspeed::commandLineArguments(argc, argv);
    const CommandLine command = copyspeed::parseCommandLine(
        std::vector<std::string_view>(arguments.begin(), arguments.end()));
    int status = copyspeed::EXIT_ALL_LEGAL;
    switch (command.action) {
        case CommandLine::Action::help:
            writeOut(copyspeed::helpText());
            break;
        case CommandLine::Action::version:
            writeOut(copyspeed::versionText());
            break;
        case CommandLine::Action::usage_error:
            complain(command.error);
            tryHelp();
            return copyspeed::EXIT_TROUBLE;
        case CommandLine::Action::score:
            status = scoreFiles(command.options);
            break;
    }
    return copyspeed::finishStandardOutput(PROGRAM) ? status : copyspeed::EXIT_TROUBLE;
}
