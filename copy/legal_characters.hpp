#pragma once

#include <array>

namespace copyspeed {

inline constexpr int LEGAL_CHARACTER_COUNT = 67;

// The characters a copy may hold, indexed 1 to LEGAL_CHARACTER_COUNT, commonest first.
struct LegalCharacterList {
    std::array<char, LEGAL_CHARACTER_COUNT> entries{};

    char operator[](int index) const { return entries[index - 1]; }
};

void loadLegalCharacters(LegalCharacterList& list);

// Whether the list holds the character, searched in index order.
bool isLegalCharacter(const LegalCharacterList& list, char character);

}  // namespace copyspeed
