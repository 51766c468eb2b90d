// The output files of a run from paths: a large problem's files, written
// through the files' own buffers, are the text of the same run in memory; a
// file that cannot be written is reported, small or large.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>

#include "engine_test_support.h"
#include "kelda/engine.h"

namespace kelda {
namespace {

namespace fs = std::filesystem;
using test::firstDifference;
using test::readFile;
using test::TempDir;

const fs::path kLargest = fs::path(KELDA_SOURCE_DIR) / "bench/data/largest.kl4d";
const fs::path kSmall = fs::path(KELDA_SOURCE_DIR) / "examples/cantilever.kl4d";

TEST(OutputFiles, LargeRunWritesWhatTheRunInMemoryWrites) {
    std::istringstream data(readFile(kLargest));
    std::ostringstream report, plot, notes, console;
    const RunSummary inMemory = runAnalysis(data, report, plot, notes, console);
    ASSERT_EQ(inMemory.ending, RunEnding::Completed) << inMemory.message;
    ASSERT_GT(report.view().size(), 512U * 1024U) << "the report fills several buffers";

    TempDir dir;
    const std::string base = (dir / "largest").string();
    std::ostringstream quiet;
    const RunSummary fromPaths =
        runAnalysis({kLargest.string(), base + ".kl4o", base + ".kl4p", base + ".kl4r"}, quiet);
    EXPECT_EQ(fromPaths.ending, RunEnding::Completed);
    EXPECT_TRUE(fromPaths.outputWritten);
    for (const auto& [extension, expected] :
         {std::pair{".kl4o", report.str()}, std::pair{".kl4p", plot.str()},
          std::pair{".kl4r", notes.str()}}) {
        const std::string actual = readFile(base + extension);
        EXPECT_TRUE(actual == expected) << extension << ": " << firstDifference(expected, actual);
    }
}

// A file that cannot take all its text (a full disk, here a limit on the
// size of files) is reported and named, whether the buffer is written on the
// way or at the end; the earlier run's files are kept whole, and nothing of
// the failed run is left beside them.
TEST(OutputFiles, AFileThatCannotBeWrittenIsReportedAndTheEarlierFilesKept) {
    for (const fs::path& problem : {kSmall, kLargest}) {
        TempDir dir;
        const std::string base = (dir / "wall").string();
        const RunPaths paths{problem.string(), base + ".kl4o", base + ".kl4p", base + ".kl4r"};
        for (const std::string& file : {paths.report, paths.plot, paths.notes})
            test::writeFile(file, "earlier\n");
        std::ostringstream console;
        rlimit before{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before;
        limited.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const RunSummary summary = runAnalysis(paths, console);
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_FALSE(summary.outputWritten) << problem.filename();
        EXPECT_EQ(summary.unwrittenOutput, paths.report) << problem.filename();
        EXPECT_TRUE(console.str().ends_with(
            " THE OUTPUT FILE COULD NOT BE WRITTEN COMPLETELY: " + paths.report + "\n"))
            << console.str();
        for (const std::string& file : {paths.report, paths.plot, paths.notes})
            EXPECT_EQ(readFile(file), "earlier\n") << file;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / ""), fs::directory_iterator()), 3)
            << "no temporary file left";
    }
}

// An earlier run's files are replaced by the new ones and keep what they
// were: their permissions, a link they are reached through, a second name.
TEST(OutputFiles, EarlierFilesKeepWhatTheyAre) {
    TempDir dir;
    const std::string base = (dir / "wall").string();
    const RunPaths paths{kSmall.string(), base + ".kl4o", base + ".kl4p", base + ".kl4r"};
    std::ostringstream quiet;
    ASSERT_TRUE(runAnalysis(paths, quiet).outputWritten);
    const std::string report = readFile(paths.report);
    const std::string plot = readFile(paths.plot);
    const std::string notes = readFile(paths.notes);

    // Permissions of the earlier report.
    fs::permissions(paths.report, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The plot file reached through a link, the notes under a second name.
    const fs::path plotTarget = dir / "elsewhere.kl4p";
    fs::rename(paths.plot, plotTarget);
    fs::create_symlink(plotTarget, paths.plot);
    const fs::path secondName = dir / "notes-too.kl4r";
    fs::create_hard_link(paths.notes, secondName);
    test::writeFile(plotTarget, "an earlier plot file\n");
    test::writeFile(paths.notes, "earlier notes\n");

    ASSERT_TRUE(runAnalysis(paths, quiet).outputWritten);
    EXPECT_TRUE(readFile(paths.report) == report);
    EXPECT_EQ(fs::status(paths.report).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(fs::is_symlink(paths.plot));
    EXPECT_TRUE(readFile(plotTarget) == plot);
    EXPECT_EQ(fs::hard_link_count(paths.notes), 2U);
    EXPECT_TRUE(readFile(secondName) == notes);
}

} // namespace
} // namespace kelda
