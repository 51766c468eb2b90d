// The model check before a run: one line per problem, naming the place.

#include <gtest/gtest.h>

#include <functional>

#include "kelda/data/model_check.h"
#include "kelda/data/program_data.h"
#include "project_fixtures.h"

namespace kelda::data {
namespace {

// Collects each problem's text in the order CheckModel returns them, so the tests check that order
// as well as the wording.
std::vector<std::string> lines(const TProgramData& p) {
    std::vector<std::string> out;
    for (const ModelProblem& problem : CheckModel(p)) out.push_back(problem.line());
    return out;
}

// Each example, read in the 2013 format, must produce no problem lines at all.
TEST(ModelCheck, TheExamplesAndFixturesPass) {
    for (const char* name : {"anchored-tie-back", "tied-back", "cantilever", "short-long-term",
                             "cantilever-sand-over-clay", "py-sand-over-rock"}) {
        SCOPED_TRACE(name);
        TProgramData p;
        ASSERT_TRUE(p.ReadDataFile(std::string(KELDA_SOURCE_DIR) + "/examples/" + name + ".kl4d",
                                   DataFormat::Format2013));
        EXPECT_EQ(lines(p), std::vector<std::string>{});
    }
}

struct Case {
    const char* name;
    // Alters the freshly read example in one way. The expected list then gives every resulting
    // line, in order.
    std::function<void(TProgramData&)> spoil;
    std::vector<std::string> expected;
};

class ModelCheckCases : public ::testing::TestWithParam<Case> {};

// The tie-back example (SI: 56 increments of 0.25 m, 14 m), spoiled one way each.
TEST_P(ModelCheckCases, NamesTheWindowRowAndField) {
    TProgramData p;
    ASSERT_TRUE(p.ReadDataFile(std::string(KELDA_SOURCE_DIR) + "/examples/anchored-tie-back.kl4d",
                               DataFormat::Format2013));
    // Each case spoils its own freshly read copy, so the cases do not affect one another.
    GetParam().spoil(p);
    EXPECT_EQ(lines(p), GetParam().expected);
}

// Each case is worked out on the 14 m wall. A free height of 15 m lies past the 56 × 0.25 = 14 m
// tip. Node 60 lies past the 56 nodes. A bottom of 20 m in the first layer lies below the second
// layer's bottom. Restraint nodes 10 then 4 run upward. No curve sets at all is its own problem.
INSTANTIATE_TEST_SUITE_P(
    Problems, ModelCheckCases,
    ::testing::Values(
        Case{"NoIncrement",
             [](TProgramData& p) { p.IncrementLength = 0; },
             {"Wall Properties, Increment Length: the increment length must be positive."}},
        Case{"FreeHeightBeyondTheWall",
             [](TProgramData& p) { p.FreeHeight = 15; },
             {"Wall Properties, Free Height of Wall: the free height lies beyond the tip of the wall."}},
        Case{
            "OutOfLimitFromAFile",
            [](TProgramData& p) {
                // 320 exceeds the limit of 300 nodes, and it also moves the tip to 320 × 0.25 = 80
                // m, which causes the third line about the last layer.
                p.Increments = 320;
                p.BackfillSlope = 50;
            },
            {"Wall Properties, Increments (nodes): 320 lies outside the program's limit of 300.",
             "Wall Configuration, Slope of the backfill, Beta: 50 lies outside the program's limits of -45 to 45.",
             "Soil Layers, row 2, Depth at Bottom of the Layer,: the last layer ends above the tip of the wall "
             "(80)."}},
        Case{
            "TieBackBelowTheTip",
            [](TProgramData& p) { p.Tables().soilStrength.setInteger(1, 0, 60); },
            {"Lateral Spring and Rotation Spring, row 1, From Node No. (Start): node 60 lies outside the wall "
             "(nodes 0 to 56)."}},
        Case{
            "LayersOutOfOrder",
            [](TProgramData& p) { p.Tables().newSoil.setFloat(1, 0, 20); },
            {"Soil Layers, row 2, Depth at Bottom of the Layer,: each layer's bottom must lie below the bottom "
             "of the layer above."}},
        Case{
            "RestraintsOutOfOrder",
            [](TProgramData& p) {
                p.UseRestraints = true;
                p.Tables().soillayer.setRowCount(2);
                p.Tables().soillayer.setInteger(1, 0, 10);
                // Row 2's node, 4, lies above row 1's node, 10, which breaks the top-down order.
                p.Tables().soillayer.setInteger(1, 1, 4);
            },
            {"Specify Deflection and Slope on Wall, row 2, Nodal No.: the restraints must be listed from the "
             "top of the wall down."}},
        Case{"EmptyCurveSets",
             [](TProgramData& p) { p.Tables().pyCurves2.setRowCount(0); },
             {"Sets of Ext. p-y Curves: the table is empty."}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace kelda::data
