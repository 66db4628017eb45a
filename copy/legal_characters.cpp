#include "copy/legal_characters.hpp"

#include <string_view>

namespace copyspeed {
namespace {

// The blank, the letters about in the order of their frequency in English text, the digits and
// the four marks Morse carries.
constexpr std::string_view LEGAL_CHARACTERS =
    " eEtTaAoOnNiIsSrRhHlL"
    "dDcCuUpPfFmMwWyYbBgG"
    "0123456789"
    "vVkKqQxXjJ"
    "zZ"
    ".,?/";
static_assert(LEGAL_CHARACTERS.size() == LEGAL_CHARACTER_COUNT);

}  // namespace

void loadLegalCharacters(LegalCharacterList& list) {
    for (int i = 1; i <= LEGAL_CHARACTER_COUNT; ++i) {
        list.entries[i - 1] = LEGAL_CHARACTERS[i - 1];
    }
}

bool isLegalCharacter(const LegalCharacterList& list, char character) {
    for (int i = 1; i <= LEGAL_CHARACTER_COUNT; ++i) {
        if (list[i] == character) {
            return true;
        }
    }
    return false;
}

}  // namespace copyspeed
