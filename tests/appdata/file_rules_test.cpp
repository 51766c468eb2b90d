// The main window's rules about file names and the recent-file list.
#include <gtest/gtest.h>

#include "kelda/data/file_names.h"
#include "kelda/data/recent_files.h"

namespace kelda::data {
namespace {

// Pairs a stored path with the name the title should show. By the cases below, a name longer than
// one character gets a capital first letter, and a ".kld" name in any case loses everything from
// its first dot.
struct TitleCase {
    const char* fileName;
    const char* displayName;
};

class DisplayNameTest : public ::testing::TestWithParam<TitleCase> {};

// Each case is checked twice: as the bare display name, and inside the window title, which is a
// fixed prefix followed by that same name.
TEST_P(DisplayNameTest, FollowsTheTitleRule) {
    EXPECT_EQ(DisplayName(GetParam().fileName), GetParam().displayName);
    EXPECT_EQ(WindowTitle(GetParam().fileName), std::string("KELDA 2013.4.8 - ") + GetParam().displayName);
}

INSTANTIATE_TEST_SUITE_P(Names, DisplayNameTest,
                         ::testing::Values(TitleCase{"NewWall.kl4d", "NewWall.kl4d"},
                                           TitleCase{"/home/eng/walls/quay wall.kl4d", "Quay wall.kl4d"},
                                           // Old-format names lose everything from the first "." on.
                                           TitleCase{"/home/eng/old.site.KLD", "Old"},
                                           TitleCase{"/data/x.kld", "x"},
                                           // A one-character name keeps its case.
                                           TitleCase{"/data/w", "w"},
                                           TitleCase{"/data/a.kl4d", "A.kl4d"}));

// A save needs a name for the default new-project name, which has no folder, and for any ".kld"
// file, whatever its case. The proposed name only replaces that extension with the current one.
TEST(FileRules, SaveAsksForANameForNewAndOldFormatProjects) {
    EXPECT_TRUE(SaveNeedsName("NewWall.kl4d"));
    EXPECT_TRUE(SaveNeedsName("/walls/quay.kld"));
    EXPECT_TRUE(SaveNeedsName("/walls/quay.KLD"));
    EXPECT_FALSE(SaveNeedsName("/walls/quay.kl4d"));
    EXPECT_EQ(ProposedSaveName("/walls/quay.kld"), "/walls/quay.kl4d");
    EXPECT_EQ(ProposedSaveName("/walls/quay.kl4d"), "/walls/quay.kl4d");
}

// The extension is added only when the last path component has none. A name that already ends in
// ".kld" is left alone.
TEST(FileRules, CommandLineNameWithoutExtensionGetsTheCurrentOne) {
    EXPECT_EQ(CommandLineDataFile("wall"), "wall.kl4d");
    EXPECT_EQ(CommandLineDataFile("wall.kld"), "wall.kld");
    // A "." in a folder name is not an extension.
    EXPECT_EQ(CommandLineDataFile("/home/a.b/wall"), "/home/a.b/wall.kl4d");
}

// SiblingFile replaces the extension when there is one and appends it otherwise. The second case
// has no extension, so the dot in "/w.x" is not touched. The read message shows the display name,
// capitalised.
TEST(FileRules, SiblingFilesAndTheReadMessage) {
    EXPECT_EQ(SiblingFile("/w/quay.kl4d", kPlotExtension), "/w/quay.kl4p");
    EXPECT_EQ(SiblingFile("/w.x/quay", kReportExtension), "/w.x/quay.kl4o");
    EXPECT_EQ(FileReadMessage("/w/quay.kl4d"), "Data file: Quay.kl4d, has been read by KELDA 2013");
}

// Builds "/w/f1.kl4d" up to "/w/fN.kl4d" in order, so numbered(10) is a full recent list.
std::vector<std::string> numbered(int count) {
    std::vector<std::string> paths;
    for (int k = 1; k <= count; ++k) paths.push_back("/w/f" + std::to_string(k) + ".kl4d");
    return paths;
}

TEST(RecentFiles, TheFirstEntryStaysWhereItIs) {
    RecentFiles recent(numbered(10));
    recent.putFirst("/w/f1.kl4d");
    EXPECT_EQ(recent.entries(), numbered(10));
}

// Moving an existing entry shifts down only the entries that were above it. The entries after its
// old place keep their positions.
TEST(RecentFiles, TheSixthEntryMovesToTheTopAndTheFiveBeforeItMoveDown) {
    RecentFiles recent(numbered(10));
    recent.putFirst("/w/f6.kl4d");
    const std::vector<std::string> expected = {"/w/f6.kl4d", "/w/f1.kl4d", "/w/f2.kl4d", "/w/f3.kl4d",
                                               "/w/f4.kl4d", "/w/f5.kl4d", "/w/f7.kl4d", "/w/f8.kl4d",
                                               "/w/f9.kl4d", "/w/f10.kl4d"};
    EXPECT_EQ(recent.entries(), expected);
}

// A name not yet in the list goes to the front. The list holds at most 10 entries, so the old
// tenth entry, f10, falls off the end.
TEST(RecentFiles, ANewNameGoesFirstAndTheTenthDropsOut) {
    RecentFiles recent(numbered(10));
    recent.putFirst("/w/new.kl4d");
    ASSERT_EQ(recent.count(), 10);
    EXPECT_EQ(recent.entries().front(), "/w/new.kl4d");
    EXPECT_EQ(recent.entries().back(), "/w/f9.kl4d");
}

// The stored list is cut to 10 slots, so the eleventh value is lost. Empty slots keep their places
// in stored(), but count() counts only the two non-empty names.
TEST(RecentFiles, EmptyStoredValuesAreNeitherShownNorCounted) {
    RecentFiles recent({"/w/a.kl4d", "", "/w/b.kl4d", "", "", "", "", "", "", "", "/w/eleventh.kl4d"});
    EXPECT_EQ(recent.count(), 2);
    EXPECT_EQ(recent.stored().size(), 10U);
    EXPECT_EQ(recent.stored()[1], "");
}

// The current directory is removed from the front of the path whether or not it ends in "/". A
// path in another folder is shown in full. Each caption starts with its number and a space.
TEST(RecentFiles, MenuCaptionDropsTheCurrentDirectory) {
    EXPECT_EQ(RecentFiles::menuCaption(1, "/home/eng/walls/quay.kl4d", "/home/eng/walls"), "1 quay.kl4d");
    EXPECT_EQ(RecentFiles::menuCaption(2, "/home/eng/walls/quay.kl4d", "/home/eng/walls/"), "2 quay.kl4d");
    EXPECT_EQ(RecentFiles::menuCaption(3, "/home/eng/other/quay.kl4d", "/home/eng/walls"),
              "3 /home/eng/other/quay.kl4d");
}

} // namespace
} // namespace kelda::data
