/*
 * Builds the text of an input or output failure, taking the reason from the standard library's
 * generic error category.
 */
#include "console/terminal.hpp"

#include <system_error>

namespace copyspeed {

std::string errorLine(std::string_view what, int error) {
    std::string line = "copyspeed: ";
    line += what;
    line += ": ";
    line += std::generic_category().message(error);
    line += '\n';
    return line;
}

}  // namespace copyspeed
