// The project object: defaults, new project, unit switching, modified state.

#include <gtest/gtest.h>

#include "kelda/data/number_format.h"
#include "kelda/data/program_data.h"
#include "kelda/data/units.h"
#include "project_fixtures.h"

namespace kelda::data {
namespace {

// A fresh object already holds the new-project state: English units, the default name and title, a
// single stage, the current format, and no pending modification.
TEST(ProgramData, NewProjectDefaults) {
    TProgramData p;
    EXPECT_EQ(p.FileName, "NewWall.kl4d");
    EXPECT_EQ(p.Title, "New Wall");
    EXPECT_EQ(p.Units, 1);
    EXPECT_EQ(p.MaxDeflection, 100.0);
    EXPECT_EQ(p.Tolerance, 0.00001);
    EXPECT_EQ(p.PressureFactor, 1.0);
    EXPECT_EQ(p.ExtraOption, 1);
    EXPECT_TRUE(p.GeneratePY);
    // Every one of these options starts switched off.
    EXPECT_FALSE(p.UserPressure || p.GeneratedPressure || p.UseExternalPY || p.UsePYMod || p.UseRestraints ||
                 p.UseConcentratedLoads || p.UseSprings || p.UseSurcharge || p.UseEICurves || p.LongTerm);
    EXPECT_EQ(p.StageCount, 1);
    EXPECT_EQ(p.CurrentStage, 1);
    EXPECT_TRUE(p.CurrentFormat);
    EXPECT_FALSE(p.IsModified());
    const ProjectTables& t = p.Tables();
    EXPECT_EQ(t.pileSect.rowCount(), 1);
    EXPECT_EQ(t.pyMod.rowCount(), 2);
    EXPECT_EQ(t.distLoad.rowCount(), 2);
    EXPECT_EQ(t.longDist.rowCount(), 1);
    EXPECT_EQ(t.pyCurves2.rowCount(), 0);
    EXPECT_EQ(t.meiCurves2.rowCount(), 0);
}

// File New after a project with external p-y curves, in SI, staged: nothing
// of it is left.
TEST(ProgramData, NewProjectReplacesEverything) {
    // NewProject undoes SI units (down to the tables' own units), curve sets and stages. It leaves
    // one soil layer of type 1 and clears the modified state.
    TProgramData p;
    testing::BuildSI(p);
    p.Tables().pyCurves2.setRowCount(3);
    p.StageCount = 4;
    p.CurrentStage = 2;
    p.NewProject();
    EXPECT_EQ(p.Units, 1);
    EXPECT_EQ(p.Tables().pileSect.units(), 1);
    EXPECT_EQ(p.Tables().pyCurves2.rowCount(), 0);
    EXPECT_EQ(p.Tables().newSoil.rowCount(), 1);
    EXPECT_EQ(p.Tables().newSoil.asInteger(0, 0), 1);
    EXPECT_EQ(p.StageCount, 1);
    EXPECT_EQ(p.FreeHeight, 0.0);
    EXPECT_FALSE(p.IsModified());
}

// Each quantity converts by its own kind. 120 in becomes 3.048 m, 1000 lb becomes about 4.448 kN,
// and 1 psi becomes 4.4482216152605e-3 / 0.0254² kN/m². Switching back restores the original
// values to 8 significant digits.
TEST(ProgramData, SwitchingUnitsThereAndBack) {
    TProgramData p;
    p.FreeHeight = 120;                    // in
    p.PointSurcharge = 1000;               // lbs
    p.UniformSurcharge = 1;                // psi
    p.Tables().newSoil.setFloat(1, 0, 10); // ft
    p.SetUnits(2);
    EXPECT_EQ(FormatGeneral(p.FreeHeight, 8, '.'), "3.048");
    EXPECT_NEAR(p.PointSurcharge, 4.4482216152605, 1e-12);
    EXPECT_NEAR(p.UniformSurcharge, 4.4482216152605e-3 / (0.0254 * 0.0254), 1e-9); // psi to kN/m^2
    EXPECT_NEAR(p.Tables().newSoil.asFloat(1, 0), 3.048, 1e-9);
    p.SetUnits(1);
    EXPECT_EQ(FormatGeneral(p.FreeHeight, 8, '.'), "120");
    EXPECT_EQ(FormatGeneral(p.PointSurcharge, 8, '.'), "1000");
}

// Every field, table and sub-table comes back as it was written, to the 8
// significant digits of the file, after a switch to the other system and back.
TEST(ProgramData, UnitsThereAndBackKeepTheFile) {
    std::vector<testing::Fixture> cases = testing::SingleStageFixtures();
    for (const char* example : {"anchored-tie-back", "tied-back", "cantilever", "short-long-term"})
        cases.push_back(
            {example, [example](TProgramData& p) {
                 ASSERT_TRUE(p.ReadDataFile(std::string(KELDA_SOURCE_DIR) + "/examples/" + example + ".kl4d",
                                            DataFormat::Format2013));
             }});
    for (const testing::Fixture& fixture : cases) {
        SCOPED_TRACE(fixture.name);
        TProgramData p;
        fixture.build(p);
        p.IncrementLength = 0.25;
        p.Tolerance = 1E-5;
        const std::string before = p.DataFileText();
        const int units = p.Units;
        // A project in other units converts nothing, so it has no round trip to test.
        if (units == kOtherUnits) continue;
        p.SetUnits(units == kEnglish ? kSI : kEnglish);
        // The text must differ after the switch, which proves the values were actually converted.
        EXPECT_NE(p.DataFileText(), before);
        p.SetUnits(units);
        EXPECT_EQ(p.DataFileText(), before);
    }
}

// Titles are cut at 80 characters, never inside one: the file stays UTF-8.
TEST(ProgramData, TitleIsCutAtCharacters) {
    const std::string u = "\xC3\xBC"; // ü
    const std::string a79(79, 'a');
    struct Case {
        std::string typed, kept;
    };
    // The cut counts characters, not bytes. 79 'a' plus a two-byte "ü" is 80 characters and is
    // kept whole, while 80 'a' leave no room for the "ü". A three-byte character at the start also
    // counts as one character. A line break ends the title.
    for (const Case& c : std::vector<Case>{
             {a79 + u, a79 + u},
             {a79 + u + "x", a79 + u},
             {std::string(80, 'a') + u, std::string(80, 'a')},
             {u + u + "\nsecond line", u + u},
             {"\xE2\x82\xAC" + std::string(79, 'b') + "c", "\xE2\x82\xAC" + std::string(79, 'b')}}) {
        TProgramData p;
        p.SetTitle(c.typed);
        EXPECT_EQ(p.Title, c.kept);
    }
}

// System 3 leaves values unchanged both into it and out of it. An out-of-range system number such
// as 7 is clamped to 3.
TEST(ProgramData, OtherUnitsConvertNothing) {
    TProgramData p;
    p.FreeHeight = 120;
    p.Tables().newSoil.setFloat(1, 0, 10);
    p.SetUnits(3);
    EXPECT_EQ(p.FreeHeight, 120);
    EXPECT_EQ(p.Tables().newSoil.asFloat(1, 0), 10);
    EXPECT_EQ(p.Tables().newSoil.units(), 3);
    p.SetUnits(2);
    EXPECT_EQ(p.FreeHeight, 120);
    p.SetUnits(7); // clamped to 3
    EXPECT_EQ(p.Units, 3);
}

// IsModified is true while either the object's flag or any table, chart table or sub-table is
// marked. SetModified(false) clears the table marks too, which is why the second check is false
// again.
TEST(ProgramData, ModifiedStateFollowsTheFlagAndEveryTable) {
    TProgramData p;
    p.SetModified(true);
    EXPECT_TRUE(p.IsModified());
    p.SetModified(false);
    EXPECT_FALSE(p.IsModified());
    p.Tables().meiCurves2.setRowCount(1); // a chart table counts too
    EXPECT_TRUE(p.IsModified());
    p.SetModified(false);
    EXPECT_FALSE(p.IsModified());
    p.Tables().newSoil.asTable(2, 0)->setFloat(0, 0, 110); // so does a sub-table
    EXPECT_TRUE(p.IsModified());
}

// Filter indexes 3 and 4 both give the oldest format, and ".KLD" is recognised in any case. A
// stage file replaces or appends the extension with ".st" plus the stage number. A single-stage
// project shows no stage status, and the copy question names the stage before the current one.
TEST(ProgramData, FormatsAndStageFileNames) {
    EXPECT_EQ(FormatFromFilterIndex(1), DataFormat::Format2013);
    EXPECT_EQ(FormatFromFilterIndex(2), DataFormat::Format30);
    EXPECT_EQ(FormatFromFilterIndex(3), DataFormat::Format20);
    EXPECT_EQ(FormatFromFilterIndex(4), DataFormat::Format20);
    EXPECT_EQ(FormatFromFileName("old/WALL.KLD"), DataFormat::Format30);
    EXPECT_EQ(FormatFromFileName("wall.kl4d"), DataFormat::Format2013);
    EXPECT_EQ(StageFileOf("/data/wall.kl4d", 3), "/data/wall.st3");
    EXPECT_EQ(StageFileOf("wall", 1), "wall.st1");
    TProgramData p;
    EXPECT_EQ(p.StageStatusText(), "");
    p.StageCount = 3;
    p.CurrentStage = 3;
    EXPECT_EQ(p.StageStatusText(), "Construction Stage Number: 3");
    EXPECT_EQ(p.CopyPreviousStageQuestion(), "Do you want to copy all information from Stage 2 to Stage 3");
}

} // namespace
} // namespace kelda::data
