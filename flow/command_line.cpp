/*
 * Sorts the arguments into one of three actions and supplies the texts for two of them. The texts
 * are returned and not printed, so writing them and noticing a failure is left to the caller.
 */
#include "flow/command_line.hpp"

#include "flow/version.hpp"

namespace copyspeed {

CommandLineAction commandLineAction(std::span<const std::string_view> arguments) {
    // The size test comes first because front() needs a non-empty span. It also makes "--help
    // --version" run the program, since neither option is then alone.
    if (arguments.size() == 1 && arguments.front() == "--help") {
        return CommandLineAction::help;
    }
    if (arguments.size() == 1 && arguments.front() == "--version") {
        return CommandLineAction::version;
    }
    return CommandLineAction::run;
}

std::string programHelpText() {
    // Adjacent literals join into one string, so each printed line needs its own \n. The doubled
    // backslashes in the printf example come out single, for printf to turn \r into a carriage
    // return.
    return "Usage: copyspeed [--help | --version]\n"
           "Measures the speed of Morse code (CW) copy: the operator types in what a\n"
           "contestant copied, and copyspeed checks every character and shows the copy's\n"
           "Morse units, words, characters, sending time and words per minute. Every\n"
           "setting is typed on its screens.\n"
           "\n"
           "On a terminal it draws an 80 x 25 screen. Keys:\n"
           "  Enter                  ends an entry\n"
           "  Backspace, Left arrow  erase the last character typed\n"
           "  Esc                    erases the whole entry\n"
           "  Ctrl+C                 ends the program at once, from any screen\n"
           "\n"
           "Stream mode: when standard input or output is not a terminal, the keys are\n"
           "the bytes of standard input (Enter is a carriage return (byte 13), a line feed\n"
           "(byte 10) or the pair CR LF), and the last screen is printed as 25 lines of\n"
           "text when the program ends:\n"
           "  printf 'x\\r\\r20\\r1\\rPARIS PARIS\\r*\\rYES\\r' | copyspeed\n"
           "\n"
           "copyspeed-score scores files of copies from the command line.\n"
           "The manual: man copyspeed (and man copyspeed-score).\n";
}

std::string programVersionText() {
    return versionText("copyspeed");
}

}  // namespace copyspeed
