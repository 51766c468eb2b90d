// Changing the division of the wall keeps node-numbered inputs at their depths.

#include <gtest/gtest.h>

#include "kelda/data/division_change.h"
#include "kelda/data/program_data.h"
#include "project_fixtures.h"

namespace kelda::data {
namespace {

std::vector<int> column(const GridTable& t, int c) {
    std::vector<int> values;
    for (int r = 0; r < t.rowCount(); ++r) values.push_back(t.asInteger(c, r));
    return values;
}

// The tie-back example: 56 increments of 0.25 m become 28 of 0.5 m. Every
// node falls on a node of the new division, so nothing is listed.
TEST(DivisionChange, HalvingKeepsTheTieBackAtItsDepth) {
    TProgramData p;
    ASSERT_TRUE(p.ReadDataFile(std::string(KELDA_SOURCE_DIR) + "/examples/anchored-tie-back.kl4d",
                               DataFormat::Format2013));
    ASSERT_EQ(p.Tables().soilStrength.asInteger(1, 0), 6);
    p.SetModified(false);
    const DivisionChangeReport report = ApplyDivisionChange(p, 28, 0.5, true);
    EXPECT_TRUE(report.renumbers());
    EXPECT_TRUE(report.detailLines(p.Units).empty());
    EXPECT_EQ(p.Increments, 28);
    EXPECT_EQ(p.IncrementLength, 0.5);
    EXPECT_EQ(column(p.Tables().soilStrength, 1), std::vector<int>{3});
    EXPECT_EQ(column(p.Tables().soilStrength, 2), std::vector<int>{3});
    EXPECT_EQ(column(p.Tables().pileSect, 1), std::vector<int>{28});
    EXPECT_EQ(column(p.Tables().pyCurves2, 0), (std::vector<int>{16, 20, 24, 28}));
    EXPECT_TRUE(p.IsModified()); // the tables' windows and the save prompt follow
}

// A wall of 20 increments of 0.25 with loads and restraints at chosen nodes.
void build(TProgramData& p) {
    p.NewProject();
    p.Units = 2;
    p.Tables().setUnits(2);
    p.Increments = 20;
    p.IncrementLength = 0.25;
    p.UseConcentratedLoads = true;
    p.UseRestraints = false; // off: renumbered along, not reported
    GridTable& loads = p.Tables().boundCond;
    loads.setRowCount(2);
    testing::SetRow(loads, 0, {1, 6, 6, 10, 0, 0});
    testing::SetRow(loads, 1, {1, 7, 20, 10, 0, 0});
    testing::SetRow(p.Tables().soillayer, 0, {1, 7, 0, 0});
    testing::SetRow(p.Tables().pileSect, 0, {0, 20, 1, 1000});
    p.Tables().soilStrength.setInteger(2, 0, -1); // the spring table's "to" column takes any integer
}

struct Case {
    const char* name;
    int increments;
    double length;
    std::vector<int> loadFrom, loadTo, restraint, stiffnessTo;
    std::vector<std::string> details;
};

class DivisionChangeCases : public ::testing::TestWithParam<Case> {};

TEST_P(DivisionChangeCases, RenumbersAndLists) {
    const Case& c = GetParam();
    TProgramData p;
    build(p);
    const DivisionChangeReport report = ApplyDivisionChange(p, c.increments, c.length, true);
    EXPECT_EQ(column(p.Tables().boundCond, 1), c.loadFrom);
    EXPECT_EQ(column(p.Tables().boundCond, 2), c.loadTo);
    EXPECT_EQ(column(p.Tables().soillayer, 1), c.restraint);
    EXPECT_EQ(column(p.Tables().pileSect, 1), c.stiffnessTo);
    EXPECT_EQ(p.Tables().soilStrength.asInteger(2, 0), -1);
    EXPECT_EQ(report.detailLines(p.Units), c.details);
}

INSTANTIATE_TEST_SUITE_P(
    Divisions, DivisionChangeCases,
    ::testing::Values(
        // 0.25 → 0.3: 1.5 m is node 5 exactly; 1.75 m lies between 5 and 6.
        Case{
            "Inexact",
            17,
            0.3,
            {5, 6},
            {5, 17},
            {6},
            {17},
            {"Wall Stiffness, row 1, To Node No. (End): node 20 at 5 m falls between nodes; now node 17",
             "Concentrated Loads on Wall, row 2, From Node No. (Start): node 7 at 1.75 m falls between nodes; "
             "now node 6",
             "Concentrated Loads on Wall, row 2, To Node No. (End): node 20 at 5 m falls between nodes; now node "
             "17"}},
        // Only the number of increments shrinks: the depths stay, the loads
        // at 1.75 m and at 5 m now lie below the tip of a 1.5 m wall.
        Case{
            "Shorter",
            6,
            0.25,
            {6, 7},
            {6, 20},
            {7},
            {20},
            {"Wall Stiffness, row 1, To Node No. (End): node 20 at 5 m, beyond the tip of the wall",
             "Concentrated Loads on Wall, row 2, From Node No. (Start): node 7 at 1.75 m, beyond the tip of the "
             "wall",
             "Concentrated Loads on Wall, row 2, To Node No. (End): node 20 at 5 m, beyond the tip of the wall"}},
        // Twice as fine: every node doubles, all exact.
        Case{"Finer", 40, 0.125, {12, 14}, {12, 40}, {14}, {40}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DivisionChange, NoKeepsNodeNumbersAndSetsTheDivision) {
    TProgramData p;
    build(p);
    const DivisionChangeReport report = ApplyDivisionChange(p, 10, 0.5, false);
    EXPECT_TRUE(report.renumbers()); // what Yes would have done
    EXPECT_EQ(column(p.Tables().boundCond, 1), (std::vector<int>{6, 7}));
    EXPECT_EQ(p.Increments, 10);
    EXPECT_EQ(p.IncrementLength, 0.5);
}

// A wall without a positive increment length has no depths to keep.
TEST(DivisionChange, NoDepthWithoutAPositiveLength) {
    TProgramData p;
    build(p);
    for (const double length : {0.0, -0.5}) {
        EXPECT_TRUE(PlanDivisionChange(p, 10, length).shifts.empty());
        TProgramData q;
        build(q);
        q.IncrementLength = 0.0;
        EXPECT_TRUE(ApplyDivisionChange(q, 10, 0.5, true).shifts.empty());
        EXPECT_EQ(column(q.Tables().boundCond, 1), (std::vector<int>{6, 7}));
    }
    EXPECT_FALSE(IsDivisionChange(p, 20, 0.25));
    EXPECT_TRUE(IsDivisionChange(p, 20, 0.5));
}

} // namespace
} // namespace kelda::data
