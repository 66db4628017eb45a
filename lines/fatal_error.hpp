#pragma once

#include <cstdint>
#include <string>

namespace copyspeed {

// Error numbers of the fatal error line.
inline constexpr int ERROR_ILLEGAL_FUNCTION_CALL = 5;
inline constexpr int ERROR_OVERFLOW = 6;

// Every place where a fatal error can arise, as the number the error line shows after
// "pgm-ctr:". Each number tells one place apart from all others.
enum class FatalPlace : std::uint16_t {
    bits_per_word_entry = 1201,
    keyer_speed_entry = 1202,
    speed_ratio_entry = 1203,
    tally_blank_bits = 3101,
    tally_word_count = 3102,
    tally_character_bits = 3103,
    tally_character_count = 3104,
    tally_closing_bits = 3105,
    console_locate = 9001,
    console_set_colours = 9002,
    console_print_number = 9003,
    console_print_using = 9004,
};

// "Error 6 at pgm-ctr: 3103".
inline std::string fatalErrorLine(int error_number, FatalPlace place) {
    std::string line = "Error ";
    line += std::to_string(error_number);
    line += " at pgm-ctr: ";
    line += std::to_string(static_cast<int>(place));
    return line;
}

}  // namespace copyspeed
