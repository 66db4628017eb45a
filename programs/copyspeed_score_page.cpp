// The page's way into copyspeed-score: the same command line and the same run, with the files'
// bytes handed over from JavaScript instead of read from disk.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "score/options.hpp"
#include "score/score_pile.hpp"

namespace {

std::optional<std::string> bytesOf(const emscripten::val& bytes) {
    if (bytes.isNull()) {
        return std::nullopt;
    }
    return bytes.as<std::string>();
}

// {output, status} as copyspeed-score would write and end with, or {error} with the message it
// would print for a refused command line. `contents` holds a Uint8Array (or null for a file that
// could not be read) for each FILE of `arguments`, in order; `sent` that of the --sent file, or
// null.
emscripten::val runScore(const emscripten::val& arguments, const emscripten::val& contents,
                         const emscripten::val& sent) {
    const std::vector<std::string> words = emscripten::vecFromJSArray<std::string>(arguments);
    const std::vector<std::string_view> views(words.begin(), words.end());
    const copyspeed::CommandLine command = copyspeed::parseCommandLine(views);
    emscripten::val result = emscripten::val::object();
    if (command.action != copyspeed::CommandLine::Action::score) {
        result.set("error", "copyspeed-score: " + command.error);
        return result;
    }
    const auto count = contents["length"].as<std::size_t>();
    std::vector<std::optional<std::string>> files;
    files.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        files.push_back(bytesOf(contents[i]));
    }
    const copyspeed::PileOutput pile =
        copyspeed::scoreInMemory(command.options, files, bytesOf(sent));
    if (!pile.error.empty()) {
        result.set("error", "copyspeed-score: " + pile.error);
        return result;
    }
    result.set("output", pile.output);
    result.set("status", pile.exit_status);
    return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(copyspeed_score) {
    emscripten::function("runScore", &runScore);
}
