/*
 * Loads the list of legal characters and checks its order and the membership test against all 256
 * codes.
 */
#include "copy/legal_characters.hpp"

#include <gtest/gtest.h>

#include <string>

namespace copyspeed {
namespace {

TEST(LegalCharactersTest, ListHoldsTheSixtySevenInTheirOrder) {
    LegalCharacterList list;
    loadLegalCharacters(list);
    std::string entries(list.entries.begin(), list.entries.end());
    EXPECT_EQ(entries, " eEtTaAoOnNiIsSrRhHlLdDcCuUpPfFmMwWyYbBgG0123456789vVkKqQxXjJzZ.,?/");
    // The index operator counts from 1, unlike the entries container under it, so the last
    // character is at 67.
    EXPECT_EQ(list[1], ' ');
    EXPECT_EQ(list[67], '/');
}

TEST(LegalCharactersTest, EveryOtherCodeIsIllegal) {
    LegalCharacterList list;
    loadLegalCharacters(list);
    const std::string legal(list.entries.begin(), list.entries.end());
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        EXPECT_EQ(isLegalCharacter(list, c), legal.find(c) != std::string::npos) << code;
    }
    // The length 10 keeps the zero byte and what follows it in the text.
    for (const char c : std::string("*-':!\t\r\0\x82\xfe", 10)) {
        EXPECT_FALSE(isLegalCharacter(list, c)) << int(c);
    }
}

}  // namespace
}  // namespace copyspeed
