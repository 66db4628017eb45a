#include "grade/compared_text.hpp"

#include "copy/morse_code.hpp"
#include "speed/tally.hpp"

namespace copyspeed {
namespace {

constexpr char TAB = '\t';

}  // namespace

std::string comparedCharacters(std::string_view text) {
    std::string compared;
    compared.reserve(text.size());
    for (const char character : text) {
        if (character == BLANK || character == TAB) {
            continue;
        }
        compared.push_back(character >= 'a' && character <= 'z'
                               ? static_cast<char>(character - 'a' + 'A')
                               : character);
    }
    return compared;
}

std::int32_t solidWeight(char character) {
    return characterWeight(character).weight;
}

}  // namespace copyspeed
