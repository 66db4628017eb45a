// The score page's way into copyspeed-send: the same command line and the same bytes, with the
// text handed over from JavaScript instead of read from a file.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "send/send_plan.hpp"

namespace {

// {bytes, figures}: the WAV file (a Uint8Array) that copyspeed-send writes for the text `text`
// (a Uint8Array, the bytes of a text file) with the options `arguments` (as on its command line),
// and the line it says on standard error; or {error, status}: what it says instead (its lines
// of the illegal characters, or its message after its name) and the status it ends with.
emscripten::val wavOfText(const emscripten::val& text, const emscripten::val& arguments) {
    const std::vector<std::uint8_t> bytes =
        emscripten::convertJSArrayToNumberVector<std::uint8_t>(text);
    const std::vector<std::string> words = emscripten::vecFromJSArray<std::string>(arguments);
    const std::vector<std::string_view> views(words.begin(), words.end());
    const copyspeed::WavBytes wav = copyspeed::wavOfText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), views);
    emscripten::val result = emscripten::val::object();
    if (wav.plan.status != copyspeed::EXIT_SENT) {
        std::string error;
        for (const std::string& line : wav.plan.check_lines) {
            error += error.empty() ? "" : "\n";
            error += line;
        }
        if (!wav.plan.message.empty()) {
            error += error.empty() ? "" : "\n";
            error += "copyspeed-send: " + wav.plan.message;
        }
        result.set("error", error);
        result.set("status", wav.plan.status);
        return result;
    }
    // A copy: the view is of the module's memory, which the next call may move.
    const emscripten::val view =
        emscripten::val(emscripten::typed_memory_view(wav.bytes.size(), wav.bytes.data()));
    result.set("bytes", emscripten::val::global("Uint8Array").new_(view));
    result.set("figures", wav.plan.figures);
    return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(copyspeed_send) {
    emscripten::function("wavOfText", &wavOfText);
}
