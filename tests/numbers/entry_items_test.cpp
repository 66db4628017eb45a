/*
 * Checks how a typed line becomes a value. parseNumberItem takes the number at the front and falls
 * back to 0, parseWholeNumber accepts a line only if all of it is one number, and parseTextItem
 * takes a quoted text or the text up to a comma. Numbers come out as Extended and are narrowed
 * afterwards by roundToInt16 or toFloat, so the tests look at the unrounded value first and at the
 * narrowed one later.
 */
#include "numbers/entry_items.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "numbers/extended.hpp"

namespace copyspeed {

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison. It
// therefore has to stand in the namespace of Extended; inside the unnamed namespace below it would
// not be found.
void PrintTo(const Extended& value, std::ostream* out) {
    *out << (value.negative ? "-" : "+") << "0x" << std::hex << value.significand << std::dec
         << " * 2^" << value.exponent;
}

namespace {

// The expected item as the decimal it stands for: digits times a power of ten.
struct NumberCase {
    std::string line;
    bool negative;
    // The digits carry no point; the exponent places it. -3.5 is written as true, "35", -1.
    const char* digits;
    std::int32_t exponent;
};

void expectNumbers(const std::vector<NumberCase>& cases) {
    for (const NumberCase& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        // The expected value goes through extendedFromDecimal, so these cases test only how the
        // line is split into sign, digits and exponent, not the conversion to binary.
        EXPECT_EQ(parseNumberItem(c.line), extendedFromDecimal(c.negative, c.digits, c.exponent));
    }
}

// Blanks, tabs and line feeds before the number are skipped, but a carriage return is not, so
// "\r42" gives 0. Reading stops at the first character that cannot continue the number: "1.5.5" is
// 1.5. A sign must touch its number, and a minus before zero is expected to give plain zero.
TEST(ParseNumberItem, ReadsTheLeadingNumberAndIgnoresTheRest) {
    // clang-format off
    expectNumbers({
        {"", false, "0", 0},
        {"   ", false, "0", 0},
        {"abc", false, "0", 0},
        {"12abc", false, "12", 0},
        {"1 2", false, "1", 0},
        {"5,6", false, "5", 0},
        {".5", false, "5", -1},
        {"-3.5", true, "35", -1},
        {"+7", false, "7", 0},
        {"1e2", false, "1", 2},
        {"1D2", false, "1", 2},
        {"1E+2", false, "1", 2},
        {"25d-1", false, "25", -1},
        {" \t\n 42", false, "42", 0},
        {"\r42", false, "0", 0},
        {"- 5", false, "0", 0},
        {"--5", false, "0", 0},
        {"0.000", false, "0", 0},
        {"-0", false, "0", 0},
        {"007", false, "7", 0},
        {"0.0625", false, "625", -4},
        {"1.5.5", false, "15", -1},
        {"5\xB0", false, "5", 0},
        {"\xFF-5", false, "0", 0},
    });
    // clang-format on
}

// A point needs a digit on at least one side, otherwise the item is 0. An exponent letter without
// digits after it counts as exponent 0, so "1D-x" is 1.
TEST(ParseNumberItem, TakesAPointWithoutDigitsAndAnExponentLetterWithoutDigits) {
    expectNumbers({
        {"1.", false, "1", 0},
        {"1.E1", false, "1", 1},
        {"-7.", true, "7", 0},
        {".", false, "0", 0},
        {"-.", false, "0", 0},
        {".E1", false, "0", 0},
        {"E5", false, "0", 0},
        {"1E", false, "1", 0},
        {"1e+", false, "1", 0},
        {"1D-x", false, "1", 0},
        {"2.5E", false, "25", -1},
    });
}

// Leading zeros do not use up the eighteen digits, and each dropped digit raises the exponent by
// one. "0.0000123456789012345678999" has 25 places after the point and loses 3 digits, which gives
// -25 + 3 = -22.
TEST(ParseNumberItem, KeepsEighteenSignificantDigitsAndCapsTheExponent) {
    expectNumbers({
        // The 19th and 20th digits are dropped, not rounded, but still count for the magnitude.
        {"12345678901234567899", false, "123456789012345678", 2},
        {"1234567890123456789.9", false, "123456789012345678", 1},
        {"0.0000123456789012345678999", false, "123456789012345678", -22},
        {"000000000000000000001", false, "1", 0},
        {"1E9999", false, "1", 9999},
        {"1E99999", false, "1", 9999},
        {"1E-99999", false, "1", -9999},
        {"1E0000000000000000000000005", false, "1", 5},
        // The cap holds the written exponent; the point's position is added afterwards.
        {"0.1E-99999", false, "1", -10000},
        {"12345678901234567890E99999", false, "123456789012345678", 10001},
        {"-999999999999999999E9999", true, "999999999999999999", 9999},
    });
}

// &H is hexadecimal, &B binary, and &O, &Q or a bare & octal: &17 is 8 + 7 = 15. Values from 32768
// up have 65536 taken off, so &H8000 is -32768. A value over 16 bits gives 0 and is not cut to its
// low bits, as the seventeen binary ones show; leading zeros do no harm.
TEST(ParseNumberItem, ReadsTheAmpersandFormsAs16BitTwosComplement) {
    struct Case {
        std::string line;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {"&H1F", 31},
        {"&h1f", 31},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H7FFF", 32767},
        {"&H0000001", 1},
        {"&H10000", 0},
        {"&H1FG", 31},
        {"&H", 0},
        {"&HG", 0},
        {"&17", 15},
        {"&O17", 15},
        {"&o17", 15},
        {"&Q17", 15},
        {"&q17", 15},
        {"&O177777", -1},
        {"&O200000", 0},
        {"&8", 0},
        {"&178", 15},
        {"&17.5", 15},
        {"&B101", 5},
        {"&b1111111111111111", -1},
        {"&B11111111111111111", 0},
        {"&B2", 0},
        {"&", 0},
        {"  &H1F", 31},
        {"\t&H1F", 31},
        {"-&H1F", 0},
        {"+&H1F", 0},
        {"& H1F", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        EXPECT_EQ(parseNumberItem(c.line), extendedFromInt(c.expected));
    }
}

// The caller rounds an entry for a 16-bit integer half to even.
TEST(ParseNumberItem, GivesTheIntegerEntriesTheirRounding) {
    struct Case {
        std::string line;
        std::optional<std::int16_t> expected;
    };
    // 0.50000000000000001 would be exactly 0.5 as a double and round to 0; the 64-bit significand
    // keeps the excess, so it rounds to 1. 32767.5 is a tie that goes to the even 32768, which
    // does not fit, hence nullopt.
    const std::vector<Case> cases = {
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"0.5", 0},
        {"0.50000000000000001", 1},
        {"32767.49", 32767},
        {"32767.5", std::nullopt},
        {"-32768.5", -32768},
        {"1E5", std::nullopt},
        {"&HFFFF", -1},
        {"50", 50},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        EXPECT_EQ(roundToInt16(parseNumberItem(c.line)), c.expected);
    }
}

TEST(ParseNumberItem, GivesTheRatioEntryItsSingle) {
    EXPECT_EQ(toFloat(parseNumberItem(".96666667")), 0.96666667f);
    EXPECT_EQ(toFloat(parseNumberItem("1")), 1.0f);
    // The largest single is about 3.4E38. A larger entry turns into infinity instead of being
    // refused, so a caller has to expect it.
    EXPECT_EQ(toFloat(parseNumberItem("1E39")), std::numeric_limits<float>::infinity());
}

TEST(ParseWholeNumber, TakesANumberWithBlanksAroundItAndNothingElse) {
    // The value is parseNumberItem's for the same text: only the refusals are new.
    const std::vector<std::string> numbers = {
        "20",   "  20  ", "-3.5",  "+7",     ".5",   "1.",    "1.E1",
        "1e2",  "25d-1",  "1E+2",  "007",    "&H1F", "&hff",  "&o17",
        "&Q17", "&17",    "&B101", "&HFFFF", "-0",   "0.000", "1e99999",
    };
    for (const std::string& text : numbers) {
        EXPECT_EQ(parseWholeNumber(text), std::optional(parseNumberItem(text))) << text;
    }
    // parseNumberItem gives a value for each of these, often 0 or the part before the bad
    // character; here they must yield nothing. Only blanks may surround the number, not tabs or
    // line ends. "&H10000" is refused for its size. The last text is joined from two pieces
    // because "\x7F0" would be read as one escape.
    const std::vector<std::string> refused = {
        "",         " ",
        "abc",      "12abc",
        "1 2",      "5,6",
        "1.5.5",    ".",
        "-",        "- 5",
        "--5",      "1e",
        "1e+",      "1D-",
        "1ex",      "\t42",
        "42\t",     "\n42",
        "42\r",     "5\xB0",
        "5\xFF",    "&",
        "&H",       "&H1G",
        "&18",      "&B102",
        "&H10000",  "-&H1F",
        "& H1",     "&H-1",
        "&H+1",     "20\x08",
        "20\x1B[D", std::string("2\x7F") + "0",
    };
    for (const std::string& text : refused) {
        EXPECT_EQ(parseWholeNumber(text), std::nullopt) << text;
    }
}

TEST(ParseTextItem, ReadsAQuotedTextOrTheTextUpToAComma) {
    struct Case {
        std::string line;
        std::string expected;
    };
    // A quote counts only as the first character after the leading blanks. It then protects commas
    // and blanks, what follows the closing quote is ignored, and a missing closing quote takes the
    // rest of the line. Unquoted text keeps its trailing blanks. The text with a zero byte needs
    // its length given, or it would end at "a".
    const std::vector<Case> cases = {
        {"  EXIT", "EXIT"},
        {"EXIT ", "EXIT "},
        {"a,b", "a"},
        {"\"a,b\"", "a,b"},
        {"", ""},
        {"   ", ""},
        {",x", ""},
        {" \t\n x", "x"},
        {"\"abc", "abc"},
        {"\"a\"b", "a"},
        {" \"  q  \" tail", "  q  "},
        {"\"\"", ""},
        {"a\"b\",c", "a\"b\""},
        {"YES", "YES"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\x82t\xE9,", "\x82t\xE9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        EXPECT_EQ(parseTextItem(c.line), c.expected);
    }
}

}  // namespace
}  // namespace copyspeed
