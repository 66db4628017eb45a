#include "grade/compared_text.hpp"

#include <array>
#include <cstddef>

#include "copy/morse_code.hpp"
#include "speed/tally.hpp"

namespace copyspeed {
namespace {

constexpr char TAB = '\t';

}  // namespace

std::string comparedCharacters(std::string_view text) {
    // Every character written, and the position kept only for those compared: no branch on
    // the characters.
    std::string compared(text.size(), '\0');
    std::size_t size = 0;
    for (const char character : text) {
        const bool lower = character >= 'a' && character <= 'z';
        compared[size] = static_cast<char>(character - (lower ? 'a' - 'A' : 0));
        size += static_cast<std::size_t>(character != BLANK && character != TAB);
    }
    compared.resize(size);
    return compared;
}

const CharacterWeights& solidWeights() {
    // The tally's weights, looked up once for every code.
    static const CharacterWeights WEIGHTS = [] {
        CharacterWeights weights{};
        for (std::size_t code = 0; code < weights.size(); ++code) {
            weights.at(code) = characterWeight(static_cast<char>(code)).weight;
        }
        return weights;
    }();
    return WEIGHTS;
}

}  // namespace copyspeed
