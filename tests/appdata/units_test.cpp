/*
 * Checks the unit helpers against values worked out from the definitions of the foot and the
 * pound-force. UnitsFactor gives the multiplier for a units string between kSI and kEnglish,
 * ConvertUnits applies it and must round-trip, and UnitsLabel and FieldUnitsLabel turn symbol
 * letters into unit names for each system. The parameterised suites take one units string per
 * case, and the failure message names it. Strings without symbols, kOtherUnits, and the same
 * system on both sides all expect a factor of exactly 1.
 */
#include "kelda/data/units.h"

#include "kelda/data/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelda::data {
namespace {

// From the definitions: the foot is 0.3048 m, the pound-force 4.4482216152605 N.
constexpr double kLbsPerKN = 1000.0 / 4.4482216152605;
// Inches per metre, about 39.37; plain L reads as metres in SI and inches in English.
constexpr double kInPerM = 12.0 / 0.3048;
// Feet per metre, about 3.2808, for the L2 length kind.
constexpr double kFtPerM = 1.0 / 0.3048;

// One case: the units string, the systems to convert from and to, and the factor expected.
struct FactorCase {
    const char* units;
    int from;
    int to;
    double expected;
};

class UnitsFactorTest : public ::testing::TestWithParam<FactorCase> {};

TEST_P(UnitsFactorTest, ConvertsByGrammar) {
    const FactorCase& c = GetParam();
    // The tolerance is relative, so both large and small factors are held to about twelve
    // significant digits.
    EXPECT_NEAR(UnitsFactor(c.from, c.to, c.units), c.expected, 1e-12 * std::fabs(c.expected)) << c.units;
}

// These expectations spell out the grammar. L1 divides the inch factor by 1000 (SI millimetres),
// F1 divides by 1000 and F2 by 2000, ^n raises the length factor to that power, and RAD. and deg.
// add nothing. For example, F/L2^3 from SI to English is 224.809 / 3.2808^3, about 6.366.
INSTANTIATE_TEST_SUITE_P(
    Strings, UnitsFactorTest,
    ::testing::Values(FactorCase{"F/L2^3", kSI, kEnglish, kLbsPerKN / std::pow(kFtPerM, 3)},
                      FactorCase{"F/L^3", kSI, kEnglish, kLbsPerKN / std::pow(kInPerM, 3)},
                      FactorCase{"L2", kEnglish, kSI, 1.0 / kFtPerM},
                      FactorCase{"L1", kSI, kEnglish, kInPerM / 1000.0},
                      FactorCase{"L", kSI, kEnglish, kInPerM},
                      FactorCase{"F", kEnglish, kSI, 1.0 / kLbsPerKN},
                      FactorCase{"F-L", kSI, kEnglish, kLbsPerKN* kInPerM},
                      FactorCase{"F-L^2", kSI, kEnglish, kLbsPerKN* kInPerM* kInPerM},
                      FactorCase{"F-L/RAD.", kSI, kEnglish, kLbsPerKN* kInPerM},
                      FactorCase{"F/L", kSI, kEnglish, kLbsPerKN / kInPerM},
                      FactorCase{"F/L2", kSI, kEnglish, kLbsPerKN / kFtPerM},
                      FactorCase{"F/L^2", kSI, kEnglish, kLbsPerKN / (kInPerM * kInPerM)},
                      FactorCase{"F/L2^2", kSI, kEnglish, kLbsPerKN / (kFtPerM * kFtPerM)},
                      FactorCase{"F1", kSI, kEnglish, kLbsPerKN / 1000.0},
                      FactorCase{"F2-L2", kSI, kEnglish, kLbsPerKN / 2000.0 * kFtPerM},
                      FactorCase{"F0-L0", kSI, kEnglish, kLbsPerKN* kInPerM},
                      FactorCase{"SEE NOTES", kSI, kEnglish, 1.0}, FactorCase{"deg.", kEnglish, kSI, 1.0},
                      FactorCase{"", kSI, kEnglish, 1.0}, FactorCase{"F/L2^3", kOtherUnits, kEnglish, 1.0},
                      FactorCase{"F/L2^3", kSI, kOtherUnits, 1.0}, FactorCase{"F/L2^3", kSI, kSI, 1.0}));

// Each direction is computed on its own, so their product must come back to 1 within 1e-14.
TEST(UnitsFactorTest, EnglishToSIIsTheInverseOfSIToEnglish) {
    for (const char* units : {"F/L2^3", "F-L^2", "L1", "F-L/RAD."})
        EXPECT_NEAR(UnitsFactor(kEnglish, kSI, units) * UnitsFactor(kSI, kEnglish, units), 1.0, 1e-14)
            << units;
}

// A switch there and back gives the value typed: within a few units in the
// last bit, so that the 15 significant digits a field shows are the typed ones.
TEST(ConvertUnitsTest, ThereAndBackReturnsTheValue) {
    for (const char* units : {"L", "L1", "L2", "F", "F-L^2", "F/L2^3", "F/L^3"})
        for (const double typed : {0.25, 1E-5, 120.0, 0.1, 45000.0, 3.0e7, 1.2345678e-3, 9.9999999}) {
            for (const auto& [from, to] : {std::pair{kSI, kEnglish}, std::pair{kEnglish, kSI}}) {
                // Converts there and back through the same string; the outer loop covers both
                // directions.
                const double back = ConvertUnits(ConvertUnits(typed, from, to, units), to, from, units);
                EXPECT_DOUBLE_EQ(back, typed) << units << " " << typed;
                // The value must also print the same to 15 significant digits, as a field shows
                // it.
                EXPECT_EQ(FormatGeneral(back, 15, '.'), FormatGeneral(typed, 15, '.')) << units;
            }
        }
    // One foot of the L2 kind is 0.3048 m, which confirms that SI L2 is metres, not millimetres.
    EXPECT_DOUBLE_EQ(ConvertUnits(1.0, kEnglish, kSI, "L2"), 0.3048);
    EXPECT_DOUBLE_EQ(ConvertUnits(1.0, kEnglish, kSI, "F"), 0.0044482216152605);
    // Converting to kOtherUnits returns the value unchanged.
    EXPECT_EQ(ConvertUnits(7.0, kSI, kOtherUnits, "L"), 7.0);
}

struct LabelCase {
    const char* units;
    const char* english;
    const char* si;
    const char* other;
};

class UnitsLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(UnitsLabelTest, ReplacesEverySymbol) {
    const LabelCase& c = GetParam();
    EXPECT_EQ(UnitsLabel(c.units, kEnglish), c.english);
    EXPECT_EQ(UnitsLabel(c.units, kSI), c.si);
    EXPECT_EQ(UnitsLabel(c.units, kOtherUnits), c.other);
}

// In SI, L1 is labelled mm and L2 is labelled m. F4 has its own names in every system.
INSTANTIATE_TEST_SUITE_P(
    InUse, UnitsLabelTest,
    ::testing::Values(
        LabelCase{"L", "in", "m", "L"}, LabelCase{"L1", "in", "mm", "L"}, LabelCase{"L2", "ft", "m", "L"},
        LabelCase{"F", "lbs", "kN", "F"}, LabelCase{"F-L", "lbs-in", "kN-m", "F-L"},
        LabelCase{"F-L^2", "lbs-in^2", "kN-m^2", "F-L^2"}, LabelCase{"F/L", "lbs/in", "kN/m", "F/L"},
        LabelCase{"F/L2", "lbs/ft", "kN/m", "F/L"}, LabelCase{"F/L^2", "lbs/in^2", "kN/m^2", "F/L^2"},
        LabelCase{"F/L^3", "lbs/in^3", "kN/m^3", "F/L^3"}, LabelCase{"F/L2^2", "lbs/ft^2", "kN/m^2", "F/L^2"},
        LabelCase{"F/L2^3", "lbs/ft^3", "kN/m^3", "F/L^3"},
        LabelCase{"F-L/RAD.", "lbs-in/RAD.", "kN-m/RAD.", "F-L/RAD."},
        LabelCase{"deg.", "deg.", "deg.", "deg."},
        LabelCase{"SEE NOTES", "SEE NOTES", "SEE NOTES", "SEE NOTES"}, LabelCase{"", "", "", ""},
        LabelCase{"F1-L2", "kips-ft", "kN-m", "F-L"}, LabelCase{"F4", "lb-sec2/in", "Mg", "M"}));

// Unlike UnitsLabel, this replaces at most one force kind and one length kind, taking the first
// found.
TEST(FieldUnitsLabelTest, ReplacesOneForceKindAndOneLengthKind) {
    EXPECT_EQ(FieldUnitsLabel("F/L2^3", kEnglish), "lbs/ft^3");
    EXPECT_EQ(FieldUnitsLabel("F/L2^3", kSI), "kN/m^3");
    EXPECT_EQ(FieldUnitsLabel("L1", kSI), "mm");
    // Only the first length kind found is replaced; plain L stays.
    EXPECT_EQ(FieldUnitsLabel("F1-L2/L", kEnglish), "kips-ft/L");
    // Once F1 is found, a plain F is left alone.
    EXPECT_EQ(FieldUnitsLabel("F1/F", kSI), "kN/F");
    EXPECT_EQ(FieldUnitsLabel("F/L2^3", kOtherUnits), "F/L2^3");
    // System number 7 leaves the string as it is, while 0 gives the English names.
    EXPECT_EQ(FieldUnitsLabel("F/L2^3", 7), "F/L2^3");
    EXPECT_EQ(FieldUnitsLabel("F/L2^3", 0), "lbs/ft^3");
}

} // namespace
} // namespace kelda::data
