/*
 * Takes each file through reading, hearing and reporting before it turns to the next, so a bad
 * file costs only its own result. All input and output goes through the three functions passed in.
 */
#include "listen/listen_run.hpp"

#include <algorithm>

#include "command/quoting.hpp"
#include "hearing/hearing.hpp"
#include "listen/listen_report.hpp"

namespace copyspeed {

int listenPile(const ListenOptions& options,
               const std::function<RecordingRead(const std::string&)>& read,
               const std::function<void(std::string_view)>& write,
               const std::function<void(std::string_view)>& complain) {
    // Blocks are named only when there is more than one file to tell apart.
    ListenReport report(options.format, options.speed, options.files.size() > 1);
    write(report.opening());
    int status = 0;
    for (const std::string& name : options.files) {
        RecordingRead recording = read(name);
        // Stays unreadable unless a hearing replaces it, so the failing branches need only
        // complain.
        ListenResult result = unreadableResult();
        if (const auto* heard = std::get_if<Samples>(&recording)) {
            const Hearing hearing = hearMorse(*heard);
            // A recording that opened can still fail while it is played; it is then reported as a
            // read error.
            if (hearing.outcome == HearingOutcome::unreadable) {
                complain(quotedName(name) + ": " +
                         std::string(faultMessage(RecordingFault::read_error)));
            } else {
                result = listenResult(hearing, options.speed);
            }
        } else if (const auto* fault = std::get_if<RecordingFault>(&recording)) {
            complain(quotedName(name) + ": " + std::string(faultMessage(*fault)));
        } else {
            complain(quotedName(name) + ": " + std::get<std::error_code>(recording).message());
        }
        // The file (or its copy) is closed once heard.
        recording = RecordingRead{};
        write(report.fileOutput(name, result));
        // Codes 0, 2 and 1 in turn give 2: a later success does not hide a failure.
        status = std::max(status, exitStatus(result.status));
    }
    return status;
}

}  // namespace copyspeed
