// The tooltips of entered values: what the value is, its unit in the
// project's units and the limits its check enforces, composed from the same
// declarations as the check; every project table explains itself and every
// column its heading; a soil layer's two parameter rows are labelled.
#include <gtest/gtest.h>

#include <limits>

#include "kelda/data/project_tables.h"
#include "kelda/data/value_help.h"

namespace kelda::data {
namespace {

constexpr double kLowest = std::numeric_limits<double>::lowest();
constexpr double kHighest = std::numeric_limits<double>::max();

struct TooltipCase {
    const char* name;
    const char* unit;
    double minimum;
    double maximum;
    bool whole;
    const char* expected;
};

class ValueTooltipTest : public ::testing::TestWithParam<TooltipCase> {};

TEST_P(ValueTooltipTest, NamesTheUnitAndTheLimits) {
    const TooltipCase& c = GetParam();
    EXPECT_EQ(ValueTooltip("What it is.", c.unit, c.minimum, c.maximum, c.whole), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueTooltipTest,
    ::testing::Values(
        TooltipCase{"IncrementsField", "", 1, 300, true, "What it is.\nLimits: 1 to 300, whole numbers"},
        TooltipCase{"UnitAndRange", "deg.", -45, 45, false, "What it is.\nUnit: deg.\nLimits: -45 to 45"},
        TooltipCase{"UpperLimitOnly", "in", kLowest, 1200, false,
                    "What it is.\nUnit: in\nLimits: at most 1200"},
        TooltipCase{"LowerLimitOnly", "", 0.5, kHighest, false, "What it is.\nLimits: at least 0.5"},
        TooltipCase{"NoLimits", "ft", kLowest, kHighest, false, "What it is.\nUnit: ft"},
        TooltipCase{"CountRangeIsNoLimit", "", 0, 2147483647, true,
                    "What it is.\nLimits: at least 0, whole numbers"},
        TooltipCase{"LargeFieldLimit", "lbs/ft^2", kLowest, 10000000, false,
                    "What it is.\nUnit: lbs/ft^2\nLimits: at most 10000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// The unit of a column follows the table's unit system.
TEST(ColumnTooltip, UnitFollowsTheUnitSystem) {
    ProjectTables tables;
    GridTable& stiffness = tables.pileSect;
    EXPECT_EQ(ColumnTooltip(stiffness, 3),
              "Flexural stiffness EI of the wall, per the width analysed.\nUnit: lbs-in^2");
    stiffness.setUnits(2);
    EXPECT_EQ(ColumnTooltip(stiffness, 3),
              "Flexural stiffness EI of the wall, per the width analysed.\nUnit: kN-m^2");
    EXPECT_EQ(ColumnTooltip(stiffness, 0),
              "First node of the row (node 0 is the top of the wall).\nLimits: at least 0, whole numbers");
}

// A long description is broken at blanks into lines a glance can take in.
TEST(ValueTooltip, LongDescriptionsAreBrokenIntoLines) {
    const std::string tip = ValueTooltip("Horizontal force per unit deflection at each node of the row: the stiffness "
                                         "of a tie-back or strut per the width analysed.",
                                         "lbs/in", kLowest, kHighest, false);
    EXPECT_EQ(tip, "Horizontal force per unit deflection at each node of the\n"
                   "row: the stiffness of a tie-back or strut per the width\n"
                   "analysed.\nUnit: lbs/in");
}

TEST(ColumnTooltip, ChoicesAndNotedUnits) {
    ProjectTables tables;
    EXPECT_EQ(
        ColumnTooltip(tables.soillayer, 0),
        "Whether the deflection or the slope is held at the node.\nChoices: Specify Deflection, Specify Slope");
    // The load magnitude's unit depends on the row's kind of load: the note says it.
    EXPECT_EQ(ColumnTooltip(tables.surchargeTable, 1).find("Unit:"), std::string::npos);
}

// Every table a user can open says what it is for, and every visible column
// what it holds.
TEST(TableExplanations, EveryTableAndColumnIsExplained) {
    ProjectTables tables;
    std::vector<GridTable*> all = tables.plainTables();
    for (GridTable* t : tables.chartTables()) all.push_back(t);
    for (GridTable* t : {&tables.tblClay1, &tables.tblSand1, &tables.tblSilt1, &tables.tblRock1,
                         &tables.tblRock2, &tables.pyCurve2, &tables.rows2})
        all.push_back(t);
    for (const GridTable* t : all) {
        EXPECT_FALSE(t->purpose().empty()) << t->caption();
        for (int c : t->visibleColumns())
            EXPECT_FALSE(t->column(c).description.empty()) << t->caption() << " " << c;
    }
}

// A layer's parameter table, made from its template for a layer row, labels
// its two rows; other tables number theirs.
TEST(TableExplanations, LayerParametersLabelTheirRows) {
    ProjectTables tables;
    tables.newSoil.ensureMinRows();
    GridTable* sand = nullptr;
    tables.newSoil.cell(0, 0).setInteger(4);
    sand = tables.newSoil.cell(2, 0).asTable();
    ASSERT_NE(sand, nullptr);
    EXPECT_EQ(sand->caption(), "Sand");
    EXPECT_EQ(sand->rowCaption(0), "Top of layer");
    EXPECT_EQ(sand->rowCaption(1), "Bottom of layer");
    EXPECT_EQ(tables.pyMod.rowCaption(1), "2");
}

} // namespace
} // namespace kelda::data
