/*
 * Pins the exact text that formatNumber, formatUsing and formatFixed give for chosen doubles:
 * sign, padding, rounding and values too wide for their field. Tables of cases go straight to
 * formatNumber and formatFixed, while single picture fields go through formatField, which turns
 * the optional list of pieces from formatUsing into one string. The last test ties formatFixed to
 * the "###.###" field, so a change to the rounding of one alone shows up there.
 */
#include "numbers/number_format.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace copyspeed {
namespace {

// The expected text includes the sign column in front and the blank behind: 5 gives " 5 " and -5
// gives "-5 ".
struct FreeCase {
    double value;
    const char* expected;
};

// The values as written; the system passes singles, so each is also checked as its nearest single.
const std::vector<FreeCase> FREE_FORMAT_TABLE = {
    {5, " 5 "},
    {-5, "-5 "},
    {0, " 0 "},
    {1234, " 1234 "},
    {2000, " 2000 "},
    {32767, " 32767 "},
    {9999999, " 9999999 "},
    {10000000, " 1E+7 "},
    {12345678, " 1.234568E+7 "},
    {15000000000, " 1.5E+10 "},
    {12.3456, " 12.3456 "},
    {0.5, " .5 "},
    {-0.25, "-.25 "},
    {1.0 / 3, " .3333333 "},
    {2.0 / 3, " .6666667 "},
    {0.0123, " .0123 "},
    {0.0000001, " .0000001 "},
    {0.00000001, " 1E-8 "},
    {0.01234567, " 1.234567E-2 "},
    {double(0.099999994f), " 9.999999E-2 "},
};

// The table has both sides of each switch to an exponent. 9999999 fits seven digits and 10000000
// does not. Below one, a value stays plain while its digits fit seven places: 0.0123 needs four,
// but 0.01234567 needs eight and becomes 1.234567E-2.
TEST(FormatNumber, WritesTheFreeFormatTable) {
    for (const FreeCase& c : FREE_FORMAT_TABLE) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatNumber(c.value), c.expected);
        EXPECT_EQ(formatNumber(double(static_cast<float>(c.value))), c.expected);
    }
}

// 12345665 tells the rounding rules apart: its eighth digit is an exact half, so half-to-even
// would give 1.234566E+7. Rounding also comes before the choice of form: 9999999.5 carries into an
// eighth digit and is written as 1E+7.
TEST(FormatNumber, RoundsHalfAwayFromZeroOnThe18DigitString) {
    const std::vector<FreeCase> cases = {
        {-0.0, " 0 "},
        {12345675, " 1.234568E+7 "},
        {12345665, " 1.234567E+7 "},
        {-12345665, "-1.234567E+7 "},
        {9999999.5, " 1E+7 "},
        {0.99999996, " 1 "},
        {0.12345805, " .1234581 "},  // just below ...805, but its 18 digits end in 5 and zeros
        {100, " 100 "},
        {1e-7, " .0000001 "},
        {123.456e10, " 1.23456E+12 "},
        {-0.001, "-.001 "},
        {1e30, " 1E+30 "},
        {-1.5e-30, "-1.5E-30 "},
    };
    // Only the double is checked here, since narrowing to a single could move a value off the half
    // it is meant to test.
    for (const FreeCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatNumber(c.value), c.expected);
    }
}

// Singles just below a round figure. 0.049999997 rounds to 5.000000E-2 at seven digits and so
// shrinks to .05, but 0.099999994 stays at 9.999999E-2 because its eighth digit is a 4.
TEST(FormatNumber, WritesTheResultsScreenFigures) {
    const std::vector<FreeCase> cases = {
        {0.0999999940395355224609375, " 9.999999E-2 "},
        {double(0.049999997f), " .05 "},
        {double(0.0039999997f), " .004 "},
        {0.03448275849223137, " 3.448276E-2 "},
        {100, " 100 "},
        {2, " 2 "},
        {10, " 10 "},
    };
    for (const FreeCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatNumber(c.value), c.expected);
    }
}

struct FieldCase {
    const char* field;
    double value;
    const char* expected;
};

// For a format that is one field and nothing else. A missing result and a wrong number of pieces
// both become a text that no case expects, so the comparison fails with a readable message instead
// of reading an empty optional.
std::string formatField(const char* field, double value) {
    const auto pieces = formatUsing(field, std::vector<double>{value});
    if (!pieces || pieces->size() != 1) {
        return "<no single piece>";
    }
    return pieces->front();
}

// The width counts every "#" and the point, so "###.###" has seven columns, and a minus sign uses
// one of them. -12.3456 just fits as "-12.346"; -123.4 needs eight and gets a "%" in front. The
// rounded text decides: 999.9996 becomes 1000.000 and no longer fits.
TEST(FormatUsing, WritesThePictureFieldTable) {
    // The values as written in the table (doubles).
    const std::vector<FieldCase> cases = {
        {"###.###", 12.3456, " 12.346"},
        {"###.###", 48.6, " 48.600"},
        {"###.###", 7.2, "  7.200"},
        {"###.###", 0, "  0.000"},
        {"###.###", 0.5, "  0.500"},
        {"###.###", -1.5, " -1.500"},
        {"###.###", -12.3456, "-12.346"},
        {"###.###", 999.9994, "999.999"},
        {"###.###", 999.9996, "%1000.000"},
        {"###.###", 1234.5, "%1234.500"},
        {"###.###", -123.4, "%-123.400"},
        {"##", 5, " 5"},
        {"##", 50, "50"},
        {"##", 100, "%100"},
        {"##", -5, "-5"},
        {"##", -50, "%-50"},
        {"###", 5, "  5"},
        {"###", 20, " 20"},
        {"###", 1000, "%1000"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.expected);
        EXPECT_EQ(formatField(c.field, c.value), c.expected);
    }
}

TEST(FormatUsing, RoundsSignsAndWidensFields) {
    const std::vector<FieldCase> cases = {
        {"###.###", -0.0, "  0.000"},
        {"##", -0.0, " 0"},
        {"###.###", -0.0004, " -0.000"},
        {"###.###", 0.0004, "  0.000"},
        {"###.###", 0.0005, "  0.001"},
        {"###.###", 0.00000001, "  0.000"},
        {"###.###", 9999.9996, "%%10000.000"},
        {"###.###", -99.9996, "%-100.000"},
        {"###.###", 99.9996, "100.000"},
        {"###.###", 12.3895, " 12.390"},  // just below ...895, but its 18 digits end in 5 and zeros
        {"##.##", 0.125, " 0.13"},
        {"##.##", -0.125, "-0.13"},
        {"##", 2.5, " 3"},
        {"###", -2.5, " -3"},
        {"##", 0.4, " 0"},
        {"#.##", -0.5, "-.50"},
        {"#.##", -1.5, "%-1.50"},
        {"###", 100, "100"},
        {"###", 60, " 60"},
        {"###.###", 20.0000019073486328125, " 20.000"},
        {"###.###", 58, " 58.000"},
        {"###.###", 155643.25, "%155643.250"},
        {"###.###", double(189.99998f), "190.000"},
        {"##", 32767, "%32767"},
        {"##", -32767, "%-32767"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.expected);
        EXPECT_EQ(formatField(c.field, c.value), c.expected);
    }
}

// Text before the first field belongs to the first piece, and text after a field to that field's
// piece, up to the next field. So "##/##" with 3, 4, 5 gives " 3/", " 4" and " 5/", and output
// stops short of a field that has no value.
TEST(FormatUsing, SplitsTheFormatIntoOnePiecePerValue) {
    const char* const actual = "Actual Speed   (## bits/word)                     WPM = ###.###";
    struct Case {
        const char* format;
        std::vector<double> values;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {actual,
         {50, 12.3456},
         {"Actual Speed   (50 bits/word)                     WPM = ", " 12.346"}},
        {actual, {50}, {"Actual Speed   (50 bits/word)                     WPM = "}},
        // After the last field the format starts over.
        {actual,
         {50, 20, 7},
         {"Actual Speed   (50 bits/word)                     WPM = ", " 20.000",
          "Actual Speed   ( 7 bits/word)                     WPM = "}},
        {"Apparent speed (5 char/word Punct numbers double) WPM = ###.###",
         {20.0000019073486328125},
         {"Apparent speed (5 char/word Punct numbers double) WPM =  20.000"}},
        {"Alt W Speed of Keyboard progam                    WPM = ###",
         {20},
         {"Alt W Speed of Keyboard progam                    WPM =  20"}},
        {"A ## B", {1, 2}, {"A  1 B", "A  2 B"}},
        {"##/##", {3, 4, 5}, {" 3/", " 4", " 5/"}},
        // A point that is not between two "#" is literal text.
        {"WPM ###.", {5}, {"WPM   5."}},
        {".## x", {5}, {". 5 x"}},
        {"###.###.##", {1, 2}, {"  1.000.", " 2"}},
        {"##", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const auto pieces = formatUsing(c.format, c.values);
        // Must be an ASSERT: the next line dereferences the optional.
        ASSERT_TRUE(pieces.has_value());
        EXPECT_EQ(*pieces, c.expected);
    }
    const auto example = formatUsing(actual, std::vector<double>{50, 12.3456});
    ASSERT_TRUE(example.has_value());
    // Both values fit their fields, so the pieces add up to the length of the format: 56 + 7.
    EXPECT_EQ(example->at(0).size() + example->at(1).size(), 63U);
}

// No field means no result at all, unlike a format with a field but no values, which gives an
// empty list.
TEST(FormatUsing, GivesNothingForAFormatWithoutAField) {
    for (const char* format : {"", "no field here", ".", "%.%", "WPM = "}) {
        SCOPED_TRACE(format);
        EXPECT_FALSE(formatUsing(format, std::vector<double>{1}).has_value());
    }
}

// No padding, no "%" and no exponent: 1e12 is written out in full. With no fraction positions the
// point goes too, so 2.5 gives "3".
TEST(FormatFixed, WritesTheDigitsWithoutAField) {
    const struct {
        double value;
        int fraction_positions;
        const char* expected;
    } cases[] = {
        {20, 3, "20.000"},
        {0, 3, "0.000"},
        {-0.0, 3, "0.000"},
        {-0.5, 3, "-0.500"},
        {0.0004, 3, "0.000"},
        {0.0005, 3, "0.001"},  // half away from zero on the decimal digits
        {-0.0005, 3, "-0.001"},
        {999.9995, 3, "1000.000"},  // a carry out of the first digit
        {1234.5678, 3, "1234.568"},
        {1e12, 3, "1000000000000.000"},
        {2.5, 0, "3"},
        {0.4, 0, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatFixed(c.value, c.fraction_positions), c.expected) << c.value;
    }
}

// The figures outside the screen have the screen's digits: those of its "###.###" field.
TEST(FormatFixed, HasTheDigitsOfThePictureField) {
    const double values[] = {19.9995,
                             -19.9995,
                             58.0,
                             0.0625,
                             1.0 / 3,
                             -2.0 / 3,
                             99999.99951,
                             0.00049999,
                             1e-300,
                             7e30,
                             double(0.96666667F) * 60,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double value : values) {
        const std::array<double, 1> one = {value};
        std::string field = formatUsing("###.###", one).value().front();
        // Takes off only what the field adds, padding and "%". A minus sign comes after both and
        // stays, so signs are compared too.
        field.erase(0, field.find_first_not_of(" %"));
        EXPECT_EQ(formatFixed(value, 3), field) << value;
    }
}

}  // namespace
}  // namespace copyspeed
