/*
 * Tests each character by one table lookup; an empty copy, or one Morse can carry throughout,
 * gives an empty result.
 */
#include "copy/copy_check.hpp"

#include "copy/morse_code.hpp"

namespace copyspeed {

std::vector<std::size_t> illegalPositions(std::string_view copy) {
    std::vector<std::size_t> positions;
    for (std::size_t index = 0; index < copy.size(); ++index) {
        if (!isLegalCharacter(copy[index])) {
            positions.push_back(index);
        }
    }
    return positions;
}

}  // namespace copyspeed
