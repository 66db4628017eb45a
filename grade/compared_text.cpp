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
    // The tally's weights, looked up once for every code.
    static const std::array<std::int32_t, 256> WEIGHTS = [] {
        std::array<std::int32_t, 256> weights{};
        for (std::size_t code = 0; code < weights.size(); ++code) {
            weights.at(code) = characterWeight(static_cast<char>(code)).weight;
        }
        return weights;
    }();
    return WEIGHTS.at(static_cast<std::uint8_t>(character));
}

}  // namespace copyspeed
