// The exact project state, the history of changes and the recovery text.

#include <gtest/gtest.h>

#include <cmath>

#include "kelda/data/program_data.h"
#include "kelda/data/project_history.h"
#include "kelda/data/project_state.h"
#include "kelda/data/units.h"
#include "project_fixtures.h"

namespace kelda::data {
namespace {

using testing::ReadFile;
using testing::TempDir;

// Everything the file would lose: digits beyond the eighth, rows of options
// that are off, flags the file derives, a title with a TAB and a backslash.
void buildLossy(TProgramData& p) {
    testing::BuildEveryRecord(p);
    p.Title = "Wall\t\\ \xC3\xBC";
    p.IncrementLength = 0.1 + 0.2; // 0.30000000000000004
    p.FreeHeight = 1.0 / 3.0;
    p.UseSprings = false; // its rows stay in memory
    p.Tables().soilStrength.setFloat(3, 0, std::nextafter(1000.0, 2000.0));
    p.Tables().newSoil.asTable(2, 0)->setFloat(0, 1, 2.0 / 3.0);
    p.EarthPressureOption = 7;
}

// The state reads back into a new project bit for bit: capturing it again
// gives the same text, for every fixture.
TEST(ProjectState, RestoresEveryFieldTableAndSubTable) {
    std::vector<testing::Fixture> fixtures = testing::SingleStageFixtures();
    fixtures.push_back({"lossy", buildLossy});
    for (const testing::Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        TProgramData original;
        fixture.build(original);
        const std::string state = CaptureState(original);
        TProgramData copy;
        ASSERT_TRUE(RestoreState(copy, state));
        EXPECT_EQ(CaptureState(copy), state);
        EXPECT_EQ(copy.DataFileText(), original.DataFileText());
    }
    TProgramData lossy;
    buildLossy(lossy);
    TProgramData copy;
    ASSERT_TRUE(RestoreState(copy, CaptureState(lossy)));
    EXPECT_EQ(copy.Title, lossy.Title);
    EXPECT_EQ(copy.IncrementLength, 0.1 + 0.2);
    EXPECT_EQ(copy.Tables().soilStrength.asFloat(3, 0), std::nextafter(1000.0, 2000.0));
    EXPECT_EQ(copy.Tables().newSoil.asTable(2, 0)->asFloat(0, 1), 2.0 / 3.0);
    EXPECT_EQ(copy.Tables().newSoil.asTable(2, 0)->caption(),
              lossy.Tables().newSoil.asTable(2, 0)->caption());
}

// A damaged state changes nothing and says so.
TEST(ProjectState, RefusesADamagedState) {
    TProgramData p;
    testing::BuildEveryRecord(p);
    const std::string state = CaptureState(p);
    TProgramData fresh;
    const std::string before = CaptureState(fresh);
    for (const std::string& damaged :
         {std::string(), std::string("KELDA PROJECT STATE 1\n"), state.substr(0, state.size() / 2),
          std::string(state).replace(state.find("table "), 8, "table 99999999999 4")}) {
        const FileResult result = RestoreState(fresh, damaged);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.message, "The recorded project state is damaged and cannot be restored.");
        EXPECT_EQ(CaptureState(fresh), before);
    }
}

TEST(ProjectHistory, UndoAndRedoRestoreEachStepAndTheSavedState) {
    TProgramData p;
    testing::BuildMinimal(p);
    p.SetModified(false);
    ProjectHistory history(p);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.commit("Nothing")); // no change, no step

    p.Tables().pileSect.setFloat(3, 0, 2.5e9);
    EXPECT_TRUE(history.commit("Edit Wall Stiffness"));
    p.Increments = 40;
    p.SetModified(true);
    EXPECT_TRUE(history.commit("Wall Properties"));
    EXPECT_EQ(history.undoText(), "Wall Properties");

    ASSERT_TRUE(history.undo());
    EXPECT_EQ(p.Increments, 10);
    EXPECT_EQ(p.Tables().pileSect.asFloat(3, 0), 2.5e9);
    EXPECT_TRUE(p.IsModified());
    EXPECT_EQ(history.redoText(), "Wall Properties");
    ASSERT_TRUE(history.undo());
    EXPECT_NE(p.Tables().pileSect.asFloat(3, 0), 2.5e9);
    EXPECT_FALSE(p.IsModified()); // back at the saved state
    ASSERT_TRUE(history.redo());
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(p.Increments, 40);
    EXPECT_TRUE(p.IsModified());

    history.markSaved();
    p.SetModified(false);
    ASSERT_TRUE(history.undo());
    EXPECT_TRUE(p.IsModified());
    ASSERT_TRUE(history.redo());
    EXPECT_FALSE(p.IsModified());

    // A new change after undo drops the steps that could be redone.
    ASSERT_TRUE(history.undo());
    p.Title = "Another";
    EXPECT_TRUE(history.commit("Project Title"));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.savedIndex(), -1);
    EXPECT_TRUE(p.IsModified());
}

// A change of units is one step, and undoing it gives the values back exactly
// and the tables their labels.
TEST(ProjectHistory, UndoesAUnitSwitch) {
    TProgramData p;
    testing::BuildSI(p);
    ProjectHistory history(p);
    const std::string before = CaptureState(p);
    p.SetUnits(kEnglish);
    EXPECT_TRUE(history.commit("Units"));
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(p.Units, kSI);
    EXPECT_EQ(p.Tables().newSoil.units(), kSI);
    EXPECT_EQ(CaptureState(p), before);
}

TEST(ProjectHistory, KeepsABoundedNumberOfSteps) {
    TProgramData p;
    ProjectHistory history(p);
    for (std::size_t i = 1; i <= ProjectHistory::kMaxSteps + 5; ++i) {
        p.Increments = static_cast<int>(i);
        history.commit("Wall Properties");
    }
    int undone = 0;
    while (history.canUndo()) {
        ASSERT_TRUE(history.undo());
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(ProjectHistory::kMaxSteps));
    EXPECT_EQ(p.Increments, 5);
    EXPECT_TRUE(p.IsModified()); // the saved state fell out of the history
}

// A staged project's state holds every stage: undo brings back a stage file
// that a change of the stages rewrote.
TEST(ProjectState, HoldsTheStageFiles) {
    TempDir dir;
    const std::string path = dir.file("staged.kl4d");
    std::filesystem::copy_file(std::string(KELDA_SOURCE_DIR) + "/examples/three-stages.kl4d", path);
    TProgramData p;
    ASSERT_TRUE(p.Open(path, DataFormat::Format2013));
    ASSERT_EQ(p.StageCount, 3);
    ProjectHistory history(p);
    const std::string stage3 = ReadFile(StageFileOf(path, 3));
    testing::WriteFile(StageFileOf(path, 3), "changed by a stage operation\n");
    p.Title = "after";
    ASSERT_TRUE(history.commit("Copy Previous Stage"));
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(ReadFile(StageFileOf(path, 3)), stage3);
    ASSERT_TRUE(history.redo());
    EXPECT_EQ(ReadFile(StageFileOf(path, 3)), "changed by a stage operation\n");
}

TEST(Recovery, CarriesTheFileNameAndTheState) {
    TProgramData p;
    buildLossy(p);
    p.FileName = "/home/engineer/walls/quay wall.kl4d";
    const std::string text = RecoveryText(p);
    EXPECT_EQ(RecoveryFileNameOf(text), p.FileName);
    TProgramData recovered;
    ASSERT_TRUE(RestoreRecovery(recovered, text));
    EXPECT_EQ(recovered.FileName, p.FileName);
    EXPECT_TRUE(recovered.IsModified());
    EXPECT_EQ(CaptureState(recovered), CaptureState(p));
    EXPECT_EQ(RecoveryFileNameOf("not a recovery file"), "");
    EXPECT_FALSE(RestoreRecovery(recovered, "KELDA RECOVERY 1\nname\ngarbage"));
}

} // namespace
} // namespace kelda::data
