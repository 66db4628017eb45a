/*
 * Decides what becomes of a text to send: a plan with the text and its figures, or a refusal with
 * an exit status and what to say about it. The text is checked first, and its length in samples is
 * then held against what a WAV file can count. The in-memory route goes through the same planning
 * and, once the status is EXIT_SENT, drains a WavStream into one vector.
 */
#include "send/send_plan.hpp"

#include <utility>

#include "numbers/shortest_decimal.hpp"
#include "send/send_text.hpp"
#include "sending/sending_timeline.hpp"
#include "sending/wav_header.hpp"
#include "sending/wav_stream.hpp"
#include "speed/timeline.hpp"

namespace copyspeed {
namespace {

SendPlan refusal(int status, std::string message, bool usage_error = false) {
    SendPlan plan;
    plan.status = status;
    plan.usage_error = usage_error;
    plan.message = std::move(message);
    return plan;
}

std::string figuresLine(const SendCommand& command, const MorseUnits& end) {
    const SendingOptions& sending = command.sending;
    std::string line = std::to_string(end.total()) + " units, " +
                       shortestDecimal(minutesOf(timeAt(end, sending))) + " minutes at ";
    // With farnsworth 10 and speed 20 the line ends in "10 WPM (characters at 20 WPM)": the
    // overall speed comes first.
    if (command.farnsworth) {
        line += std::to_string(sending.farnsworth) + " WPM (characters at " +
                std::to_string(sending.speed) + " WPM)";
    } else {
        line += std::to_string(sending.speed) + " WPM";
    }
    return line;
}

}  // namespace

SendPlan planSending(const SendCommand& command, CopyFile file) {
    SendText checked = checkSendText(std::move(file));
    switch (checked.verdict) {
        case TextVerdict::too_long:
            return refusal(EXIT_USAGE, "the text is longer than " +
                                           std::to_string(SEND_TEXT_LIMIT) + " characters");
        case TextVerdict::illegal: {
            // The message stays empty because the check lines say it all, one for each illegal
            // place.
            SendPlan plan = refusal(EXIT_NOT_SENT, "");
            plan.check_lines = illegalLines(checked.illegal);
            return plan;
        }
        case TextVerdict::nothing_to_send:
            return refusal(EXIT_NOT_SENT, "nothing to send");
        case TextVerdict::sendable:
            break;
    }
    // From here on the text is known to hold at least one character that is legal and not blank.
    const MorseUnits end = textTimeline(checked.text).back();
    // The header's size fields are 32 bits wide, so this has to be settled before any header is
    // made. A higher rate or a slower speed lengthens the same text, which is why this refusal
    // counts as a usage error.
    if (sampleAt(end, command.sending) > WAV_SAMPLE_LIMIT) {
        return refusal(EXIT_USAGE, "the WAV file would pass the format's limit of 4294967295 bytes",
                       true);
    }
    SendPlan plan;
    plan.figures = figuresLine(command, end);
    plan.text = std::move(checked.text);
    return plan;
}

WavBytes wavOfText(std::string_view text_bytes, const std::vector<std::string_view>& arguments) {
    WavBytes result;
    const SendCommand command = parseSendCommandLine(arguments);
    if (command.action != SendCommand::Action::send) {
        const bool usage_error = command.action == SendCommand::Action::usage_error;
        result.plan = refusal(
            EXIT_USAGE, usage_error ? command.error : "--help and --version: no WAV file", true);
        return result;
    }
    result.plan = planSending(command, readCopyFile(text_bytes, SEND_TEXT_LIMIT, LineJoin::blank));
    if (result.plan.status != EXIT_SENT) {
        return result;
    }
    WavStream stream(result.plan.text, command.sending);
    result.bytes.reserve(static_cast<std::size_t>(stream.size()));
    // An empty block marks the end of the stream.
    for (auto bytes = stream.next(); !bytes.empty(); bytes = stream.next()) {
        result.bytes.insert(result.bytes.end(), bytes.begin(), bytes.end());
    }
    return result;
}

}  // namespace copyspeed
