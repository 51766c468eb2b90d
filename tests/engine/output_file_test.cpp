// The output files of a run from paths: a large problem's files, written
// through the files' own buffers, are the text of the same run in memory; a
// file that cannot be written is reported, small or large.

#include <gtest/gtest.h>

#include <filesystem>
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
         {std::pair{".kl4o", report.str()}, std::pair{".kl4p", plot.str()}, std::pair{".kl4r", notes.str()}}) {
        const std::string actual = readFile(base + extension);
        EXPECT_TRUE(actual == expected) << extension << ": " << firstDifference(expected, actual);
    }
}

// A full device takes the file's creation but none of its text.
TEST(OutputFiles, AFileThatCannotBeWrittenIsReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const fs::path& problem : {kSmall, kLargest}) {
        TempDir dir;
        const std::string base = (dir / "wall").string();
        std::ostringstream quiet;
        const RunSummary reportLost = runAnalysis({problem.string(), "/dev/full", base + ".kl4p", base + ".kl4r"}, quiet);
        EXPECT_FALSE(reportLost.outputWritten) << problem.filename();
        const RunSummary notesLost = runAnalysis({problem.string(), base + ".kl4o", base + ".kl4p", "/dev/full"}, quiet);
        EXPECT_FALSE(notesLost.outputWritten) << problem.filename();
        EXPECT_NE(readFile(base + ".kl4o").find("END OF ANALYSIS"), std::string::npos) << problem.filename();
    }
}

} // namespace
} // namespace kelda
