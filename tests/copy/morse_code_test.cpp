/*
 * Checks the constant table that pairs each legal character with its dots and dashes, the lookup
 * into it, and the count of time units in a code. The tests walk the table itself, so an entry
 * added or moved shows up in the order and lookup checks.
 */
#include "copy/morse_code.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace copyspeed {
namespace {

TEST(LegalCharacterListTest, HoldsTheSixtySevenInTheirOrder) {
    std::string characters;
    for (const MorseCharacter& entry : LEGAL_CHARACTER_LIST) {
        characters += entry.character;
    }
    EXPECT_EQ(characters, " eEtTaAoOnNiIsSrRhHlLdDcCuUpPfFmMwWyYbBgG0123456789vVkKqQxXjJzZ.,?/");
    // A set drops duplicates, so its size equals the count only if no character is listed twice.
    EXPECT_EQ(std::set<char>(characters.begin(), characters.end()).size(),
              std::size_t{LEGAL_CHARACTER_COUNT});
}

TEST(LegalCharacterListTest, EveryOtherCodeIsIllegal) {
    const std::string legal = " eEtTaAoOnNiIsSrRhHlLdDcCuUpPfFmMwWyYbBgG0123456789vVkKqQxXjJzZ.,?/";
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        EXPECT_EQ(isLegalCharacter(c), legal.find(c) != std::string::npos) << code;
    }
    for (const char c : std::string("*-':!\t\r\0\x82\xfe", 10)) {
        EXPECT_FALSE(isLegalCharacter(c)) << int(c);
    }
}

TEST(LegalCharacterListTest, BothCasesOfALetterShareTheirCodeAndOnlyTheBlankHasNone) {
    for (const MorseCharacter& entry : LEGAL_CHARACTER_LIST) {
        EXPECT_EQ(entry.code.empty(), entry.character == BLANK) << entry.character;
        EXPECT_EQ(entry.code.find_first_not_of(".-"), std::string::npos) << entry.character;
        const char c = entry.character;
        if (c >= 'a' && c <= 'z') {
            // The lookup goes from lower to upper case; the pointer is asserted before its code is
            // read.
            const MorseCharacter* upper = findLegalCharacter(static_cast<char>(c - 'a' + 'A'));
            ASSERT_NE(upper, nullptr) << c;
            EXPECT_EQ(upper->code, entry.code) << c;
        }
    }
}

TEST(LegalCharacterListTest, EveryCharacterIsFoundAtItsOwnEntry) {
    for (const MorseCharacter& entry : LEGAL_CHARACTER_LIST) {
        // Addresses are compared, so the lookup must return the table's own entry and not an equal
        // copy.
        EXPECT_EQ(findLegalCharacter(entry.character), &entry) << entry.character;
    }
    // Where char is signed, the last two are negative, which a lookup by index has to allow for.
    for (const char c : std::string("*\0\x80\xff", 4)) {
        EXPECT_EQ(findLegalCharacter(c), nullptr) << int(c);
    }
}

TEST(MorseCodeTest, CodeUnitsCountDotsDashesAndTheGapsBetweenThem) {
    EXPECT_EQ(codeUnits(""), 0);
    EXPECT_EQ(codeUnits("."), 1);
    EXPECT_EQ(codeUnits("-"), 3);
    // A dot is 1 unit, a dash 3 and each gap between them 1: here 1 + 1 + 3. Five dashes give 15 +
    // 4 = 19.
    EXPECT_EQ(codeUnits(".-"), 5);
    EXPECT_EQ(codeUnits("-----"), 19);
    EXPECT_EQ(codeUnits("--..--"), 19);
}

}  // namespace
}  // namespace copyspeed
