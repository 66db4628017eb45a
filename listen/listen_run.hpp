#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "hearing/samples.hpp"
#include "listen/listen_options.hpp"
#include "listen/wav_reader.hpp"

namespace copyspeed {

using RecordingRead = std::variant<Samples, RecordingFault, std::error_code>;

// Hears every file in turn: `read` gives its recording (to be played as often as the hearing
// asks), `write` takes each file's output as soon
// as it is known, `complain` the "NAME: reason" of a file that cannot be read. The exit status:
// the worst of the files' (0, 1 or 2).
int listenPile(const ListenOptions& options,
               const std::function<RecordingRead(const std::string&)>& read,
               const std::function<void(std::string_view)>& write,
               const std::function<void(std::string_view)>& complain);

}  // namespace copyspeed
