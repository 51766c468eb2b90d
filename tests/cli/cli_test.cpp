// The kelda tool run as a user runs it: exit statuses, messages, output files.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>

#include "engine_test_support.h"
#include "run_kelda.h"

namespace {

namespace fs = std::filesystem;
using kelda::test::readFile;
using kelda::test::TempDir;
using kelda::test::writeFile;

using Result = kelda::test::ToolResult;
using kelda::test::kelda;

const std::string kGood = "CLI test\n3 0 1 0 0 0 0 1 0\n10 1 10 0.001 0\n0 10 1 100\n0\n0\n0\n";

// Without -o, the three output files take the data file's stem and land in its folder; the report
// is checked for the title line "CLI test" that kGood starts with.
TEST(Cli, RunWritesTheThreeFilesBesideTheDataFile) {
    TempDir dir;
    writeFile(dir / "wall.kl4d", kGood);
    const Result r = kelda("run '" + (dir / "wall.kl4d").string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(readFile(dir / "wall.kl4o").find("CLI test"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "wall.kl4p"));
    EXPECT_TRUE(fs::exists(dir / "wall.kl4r"));
}

// The output folder is two levels deep and neither level exists yet, so the tool must create both.
// Nothing may be written beside the data file once -o is given.
TEST(Cli, OutputDirectoryIsCreatedAndUsed) {
    TempDir dir;
    writeFile(dir / "wall.kl4d", kGood);
    const Result r =
        kelda("run '" + (dir / "wall.kl4d").string() + "' -o '" + (dir / "out/sub").string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir / "out/sub/wall.kl4o"));
    EXPECT_FALSE(fs::exists(dir / "wall.kl4o"));
}

// Only the last value of the fourth line differs from kGood. The expected message shows that this
// value is read as the flexural rigidity. The run exits with 1, but the report is still closed
// with END OF ANALYSIS.
TEST(Cli, ErrorInTheDataExitsWithOne) {
    TempDir dir;
    writeFile(dir / "bad.kl4d", "CLI test\n3 0 1 0 0 0 0 1 0\n10 1 10 0.001 0\n0 10 1 abc\n0\n0\n0\n");
    const Result r = kelda("run '" + (dir / "bad.kl4d").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("A NUMBER WAS EXPECTED FOR THE FLEXURAL RIGIDITY, FOUND 'abc'"),
              std::string::npos)
        << r.output;
    EXPECT_NE(readFile(dir / "bad.kl4o").find("END OF ANALYSIS"), std::string::npos);
}

// Status 2 with exactly one line of output, and no report is created for a file that could not be
// opened.
TEST(Cli, MissingDataFileExitsWithTwoAndOneLine) {
    TempDir dir;
    const Result r = kelda("run '" + (dir / "absent.kl4d").string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_NE(r.output.find("cannot open the data file"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "absent.kl4o"));
}

// A full disk, here a limit on the size of files: exit 2, a line naming the
// file, the folder that needs room and the room left there, and the earlier
// run's output files kept whole.
TEST(Cli, AFullDiskNamesTheFileTheFolderAndTheFreeSpace) {
    TempDir dir;
    // The earlier files are written first so the test can see afterwards that a failed run
    // replaced none of them.
    writeFile(dir / "wall.kl4d", kGood);
    for (const char* extension : {".kl4o", ".kl4p", ".kl4r"})
        writeFile(dir / ("wall" + std::string(extension)), "earlier\n");
    // The second argument is a shell prefix: `ulimit -f 2` caps the size of every file the tool
    // writes at two blocks, which the report cannot fit in.
    const Result r = kelda("run '" + (dir / "wall.kl4d").string() + "'", "ulimit -f 2; ");
    EXPECT_EQ(r.status, 2) << r.output;
    // Only the fixed start of the line is matched here, because the amount of free space changes
    // from run to run; the regex below checks its form.
    const std::string line =
        "kelda: " + (dir / "wall.kl4d").string() +
        ": the output file could not be written completely: " + (dir / "wall.kl4o").string() + " (folder " +
        dir.path().string() + ", free space ";
    EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
    // The amount must be a number with one of the listed units, followed by the closing
    // parenthesis and the end of the line.
    EXPECT_TRUE(
        std::regex_search(r.output, std::regex(R"(, free space [0-9.]+ (bytes|KiB|MiB|GiB|TiB|PiB)\)\n)")))
        << r.output;
    for (const char* extension : {".kl4o", ".kl4p", ".kl4r"})
        EXPECT_EQ(readFile(dir / ("wall" + std::string(extension))), "earlier\n") << extension;
}

// 200 files analysed two at a time give the same bytes as one at a time.
TEST(Cli, BatchInParallelMatchesOneAtATime) {
    // The run at -j 2 and the run at -j 1 read the same 200 files and write into separate folders,
    // so each output file can be compared byte for byte.
    TempDir dir;
    const fs::path examples = fs::path(KELDA_SOURCE_DIR) / "examples";
    std::vector<std::string> sources;
    for (const auto& entry : fs::directory_iterator(examples)) {
        if (entry.path().extension() == ".kl4d") sources.push_back(readFile(entry.path()));
    }
    ASSERT_FALSE(sources.empty());
    std::string all;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "wall" + std::to_string(i) + ".kl4d";
        // The examples are used in turn: with 10 examples, wall13 gets the fourth one read. The
        // order of the directory listing does not matter, because both runs use the same copies.
        writeFile(dir / name, sources[static_cast<std::size_t>(i) % sources.size()]);
        all += " '" + (dir / name).string() + "'";
    }
    const Result parallel = kelda("run -q -j 2 -o '" + (dir / "parallel").string() + "'" + all);
    const Result serial = kelda("run -q -j 1 -o '" + (dir / "serial").string() + "'" + all);
    // Every example analyses cleanly, so both runs end with status 0 (a
    // sanitizer report in the tool would end it otherwise).
    EXPECT_EQ(parallel.status, 0) << parallel.output;
    EXPECT_EQ(serial.status, 0) << serial.output;
    for (int i = 0; i < 200; ++i) {
        for (const char* ext : {".kl4o", ".kl4p", ".kl4r"}) {
            const std::string name = "wall" + std::to_string(i) + ext;
            const std::string a = readFile(dir / "parallel" / name);
            // A file that is empty in both runs would still compare equal, so emptiness is
            // rejected before the comparison.
            ASSERT_FALSE(a.empty()) << name;
            ASSERT_EQ(a, readFile(dir / "serial" / name)) << name;
        }
    }
}

// Four files with four different outcomes in one batch. The exit status is the worst of them: 2,
// from the missing file.
TEST(Cli, BatchReportsEveryFailureAndTheWorstStatus) {
    TempDir dir;
    writeFile(dir / "good.kl4d", kGood);
    writeFile(dir / "bad.kl4d", "CLI test\n3 0 1 0 0 0 0 1 0\n10 1 10 0.001 0\n0 10 1 abc\n0\n0\n0\n");
    // Generates p-y curves, so the engine writes its soil heading for a terminal.
    writeFile(dir / "soil.kl4d", readFile(fs::path(KELDA_SOURCE_DIR) / "examples/py-sand-over-rock.kl4d"));
    const Result r =
        kelda("run -j 2 '" + (dir / "good.kl4d").string() + "' '" + (dir / "bad.kl4d").string() + "' '" +
              (dir / "absent.kl4d").string() + "' '" + (dir / "soil.kl4d").string() + "'");
    EXPECT_EQ(r.status, 2) << r.output;
    // In a batch each message is prefixed with its data file's name, so errors from files analysed
    // at the same time can still be told apart.
    EXPECT_NE(r.output.find("bad.kl4d: ERROR -- DATA FILE LINE 4"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("absent.kl4d: cannot open the data file"), std::string::npos) << r.output;
    // "Analysed" counts the good file and the soil file; the bad file and the absent file are
    // counted separately.
    EXPECT_NE(r.output.find("4 files: 2 analysed, 1 with errors in the data, 1 not opened"),
              std::string::npos)
        << r.output;
    // The engine's terminal lines of a file that analysed cleanly stay out of a batch.
    EXPECT_EQ(r.output.find("READ SOIL DATA"), std::string::npos) << r.output;
}

// Two inputs with the same file name, sent to one output folder, would overwrite each other's
// outputs, so the command is refused as a usage error (status 64).
TEST(Cli, TwoFilesWritingTheSameOutputsAreRefused) {
    TempDir dir;
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    writeFile(dir / "a/wall.kl4d", kGood);
    writeFile(dir / "b/wall.kl4d", kGood);
    const Result r = kelda("run -o '" + (dir / "out").string() + "' '" + (dir / "a/wall.kl4d").string() +
                           "' '" + (dir / "b/wall.kl4d").string() + "'");
    EXPECT_EQ(r.status, 64);
    EXPECT_NE(r.output.find("would write the same report"), std::string::npos) << r.output;
}

TEST(Cli, CsvAndJsonCarryEveryResultSetInTheFileUnits) {
    TempDir dir;
    const fs::path data = fs::path(KELDA_SOURCE_DIR) / "examples/short-long-term.kl4d";
    const Result r = kelda("run -q '" + data.string() + "' -o '" + dir.path().string() + "' --csv '" +
                           (dir / "csv").string() + "' --json '" + (dir / "r.json").string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto shortTerm = kelda::test::lines(readFile(dir / "csv/short-long-term_short-term.csv"));
    // Each result set gets its own CSV file, named from the data file's stem and the set's name.
    // The 42 lines are one header plus stations 0 to 40.
    ASSERT_EQ(shortTerm.size(), 42U) << "a header and stations 0 to 40";
    EXPECT_EQ(shortTerm[0], "station,depth (m),deflection (m),slope (rad),moment (kN-m),shear (kN),"
                            "soil reaction (kN per station),EI (kN-m^2)");
    EXPECT_EQ(shortTerm[1].substr(0, 4), "0,0,");
    EXPECT_TRUE(fs::exists(dir / "csv/short-long-term_long-term.csv"));
    const auto pressure =
        kelda::test::lines(readFile(dir / "csv/short-long-term_long-term_earth-pressure.csv"));
    ASSERT_EQ(pressure.size(), 4U);
    EXPECT_EQ(pressure[2], "4,26,26,0");
    const std::string json = readFile(dir / "r.json");
    EXPECT_NE(json.find("\"name\": \"Short-Term\""), std::string::npos);
    EXPECT_NE(json.find("\"name\": \"Long-Term\""), std::string::npos);
    EXPECT_NE(json.find("\"ending\": \"completed\""), std::string::npos);
    // The JSON and the CSV carry the same full-precision deflection at the top.
    const std::string topDeflection = shortTerm[1].substr(4, shortTerm[1].find(',', 4) - 4);
    EXPECT_NE(json.find("\"deflection\": " + topDeflection + ","), std::string::npos) << topDeflection;
}

// The curves each station really used: a chain of user curves at stations
// 24, 30, ... gives half of the first curve at its station, a blend between
// curves, and two halves (a whole curve) where segments meet.
TEST(Cli, CsvShowsTheCurvesEachStationUsed) {
    TempDir dir;
    const fs::path data = fs::path(KELDA_SOURCE_DIR) / "examples/cantilever.kl4d";
    const Result r = kelda("run -q '" + data.string() + "' -o '" + dir.path().string() + "' --csv '" +
                           (dir / "csv").string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string curves = readFile(dir / "csv/cantilever_results_py-curves.csv");
    // Passing 0 as the start of rfind turns it into a prefix test: the file must begin with this
    // header.
    EXPECT_EQ(curves.rfind("station,depth (m),y (m),p (kN/m)\n", 0), 0U);
    // The depths give 0.25 m per station: station 24 is at 6 m, 27 at 6.75 m and 30 at 7.5 m.
    EXPECT_NE(curves.find("\n24,6,0.02,-40\n"), std::string::npos) << "half of the first curve (80 kN/m)";
    EXPECT_NE(curves.find("\n27,6.75,0.02,-160\n"), std::string::npos) << "halfway from 80 to 240";
    EXPECT_NE(curves.find("\n30,7.5,0.02,-240\n"), std::string::npos) << "two halves of the curve at 30";
    EXPECT_EQ(curves.find("\n23,"), std::string::npos) << "no soil above the first curve";
}

TEST(Cli, ExportReadsAnExistingPlotFileAndNamesItsSets) {
    TempDir dir;
    writeFile(dir / "wall.kl4d", readFile(fs::path(KELDA_SOURCE_DIR) / "examples/short-long-term.kl4d"));
    // Export needs an existing plot file, so the example is first run in the temporary folder,
    // which writes wall.kl4p beside wall.kl4d.
    ASSERT_EQ(kelda("run -q '" + (dir / "wall.kl4d").string() + "'").status, 0);
    const Result r = kelda("export '" + (dir / "wall.kl4p").string() + "' --csv '" + (dir / "csv").string() +
                           "' --json '" + (dir / "wall.json").string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    // The data file beside the plot file tells short and long term from stages.
    const auto longTerm = kelda::test::lines(readFile(dir / "csv/wall_long-term.csv"));
    // Export's CSV has fewer columns than run's CSV. It has no station, slope or EI, since it is
    // built from the plot file alone.
    ASSERT_EQ(longTerm.size(), 43U) << "a header and stations 0 to NINC+1";
    EXPECT_EQ(longTerm[0],
              "depth (m),deflection (m),moment (kN-m),shear (kN),soil reaction (kN per station)");
    EXPECT_TRUE(fs::exists(dir / "csv/wall_short-term_earth-pressure.csv"));
    EXPECT_NE(readFile(dir / "wall.json").find("\"name\": \"Long-Term\""), std::string::npos);

    // A plot file whose pressure row holds a non-number. Export must fail with status 1 and write
    // no JSON at all, rather than a partial document.
    writeFile(dir / "broken.kl4p", " 1\n 0 0 abc 0\n");
    const Result broken =
        kelda("export '" + (dir / "broken.kl4p").string() + "' --json '" + (dir / "b.json").string() + "'");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.output.find("a number for a pressure from soils was expected, found 'abc'"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "b.json"));
    // A missing plot file gives 2. A plot file with neither --csv nor --json is a usage error and
    // gives 64.
    EXPECT_EQ(kelda("export '" + (dir / "absent.kl4p").string() + "' --csv x").status, 2);
    EXPECT_EQ(kelda("export '" + (dir / "wall.kl4p").string() + "'").status, 64);
}

TEST(Cli, VerifyPrintsItsTableAndPasses) {
    // verify needs no files; it passes when its table has case rows and none of them says FAIL.
    const Result r = kelda("verify");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("case "), std::string::npos);
    EXPECT_EQ(r.output.find("FAIL"), std::string::npos);
}

TEST(Cli, HelpVersionAndUsage) {
    const Result help = kelda("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Usage: kelda run FILE.kl4d... [-o DIR] [-j N] [-q]"), std::string::npos);
    const Result version = kelda("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "kelda 2013.4.8\n");
    // An empty command line, an unknown command, and run with no data file are all usage errors.
    EXPECT_EQ(kelda("").status, 64);
    EXPECT_EQ(kelda("frobnicate").status, 64);
    EXPECT_EQ(kelda("run").status, 64);
}

} // namespace
