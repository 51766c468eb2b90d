// The tool's command line as a user meets it: the help of the tool and of each
// command on standard output, usage errors on standard error with status 64,
// and JSON documents that are valid and exact whatever the numbers and texts.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine_test_support.h"
#include "export.h"
#include "run_kelda.h"

namespace {

namespace fs = std::filesystem;
using kelda::test::lines;
using kelda::test::readFile;
using kelda::test::TempDir;
using kelda::test::writeFile;

struct Streams {
    int status = -1;
    std::string out, err;
};

// Runs the tool with its two streams kept apart.
Streams kelda(const std::string& arguments) {
    TempDir dir;
    const fs::path err = dir / "stderr";
    const ::kelda::test::ToolResult result = ::kelda::test::keldaWithErrorsTo(arguments, err.string());
    return Streams{result.status, result.output, readFile(err)};
}

// The arguments as a test name: "run --help" becomes run_help.
std::string nameOf(const std::string& arguments) {
    std::string name;
    for (const char c : arguments) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "nothing" : name;
}

const std::string kGood = "CLI test\n3 0 1 0 0 0 0 1 0\n10 1 10 0.001 0\n0 10 1 100\n0\n0\n0\n";

struct HelpCase {
    std::string arguments;
    std::string synopsis; // the first line
    std::string line;     // a line further down
};

void PrintTo(const HelpCase& c, std::ostream* out) {
    *out << "kelda " << c.arguments;
}

class Help : public ::testing::TestWithParam<HelpCase> {};

TEST_P(Help, GoesToStandardOutputWithStatusZero) {
    const HelpCase& c = GetParam();
    const Streams r = kelda(c.arguments);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const auto text = lines(r.out);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), c.synopsis);
    EXPECT_NE(std::find(text.begin(), text.end(), c.line), text.end()) << r.out;
}

const std::string kToolSynopsis =
    "Usage: kelda run FILE.kl4d... [-o DIR] [-j N] [-q] [--csv DIR] [--json FILE]";

INSTANTIATE_TEST_SUITE_P(
    EachCommand, Help,
    ::testing::Values(
        HelpCase{"--help", kToolSynopsis, "       kelda convert IN OUT [--format 2013|3.0|2.0]"},
        HelpCase{"-h", kToolSynopsis,
                 "  export                  Write the results of a plot data file as CSV or JSON."},
        HelpCase{"help", kToolSynopsis, "       kelda --version"},
        HelpCase{"run --help", kToolSynopsis,
                 "  -j,--jobs N             analyse N files at once, 1 to 256 (default 1)"},
        HelpCase{"help run", kToolSynopsis,
                 "  -o,--output-dir DIR     write the output files in DIR (created when missing)"},
        // Help wins over what else is wrong on the line.
        HelpCase{"run --frob --help", kToolSynopsis, "  -q,--quiet              print nothing but errors"},
        HelpCase{"verify --help", "Usage: kelda verify",
                 "Exit status: 0 every case agrees with theory, 1 a case does not, 64 wrong usage."},
        HelpCase{"convert -h", "Usage: kelda convert IN OUT [--format 2013|3.0|2.0]",
                 "  --format 2013|3.0|2.0   the format of IN (default: 3.0 for a .kld name, else 2013)"},
        HelpCase{"export --help", "Usage: kelda export FILE.kl4p [--csv DIR] [--json FILE]",
                 "  FILE.kl4p               the plot data file"}),
    [](const auto& row) { return nameOf(row.param.arguments) + "_" + std::to_string(row.index); });

struct UsageCase {
    std::string arguments;
    std::string message; // the first line on standard error
};

void PrintTo(const UsageCase& c, std::ostream* out) {
    *out << "kelda " << c.arguments;
}

class UsageError : public ::testing::TestWithParam<UsageCase> {};

// The error, the synopsis of the command it concerns and where its help is;
// status 64, nothing on standard output and no file written.
TEST_P(UsageError, SaysWhatIsWrongAndHowTheCommandIsUsed) {
    const UsageCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "wall.kl4d", kGood);
    std::string arguments = c.arguments;
    for (std::size_t at; (at = arguments.find("DIR/")) != std::string::npos;) {
        arguments.replace(at, 4, dir.path().string() + "/");
    }
    const Streams r = kelda(arguments);
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.out, "");
    const auto text = lines(r.err);
    ASSERT_GE(text.size(), 3U) << r.err;
    EXPECT_EQ(text.front(), c.message);
    const std::string command = c.message.substr(0, c.message.find(':'));
    EXPECT_EQ(text[1].rfind("Usage: " + command + (command == "kelda" ? " run" : ""), 0), 0U) << r.err;
    EXPECT_EQ(text.back(), "More with '" + command + " --help'.");
    EXPECT_FALSE(fs::exists(dir / "wall.kl4o"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageError,
    ::testing::Values(
        UsageCase{"", "kelda: a command is required"},
        UsageCase{"frobnicate", "kelda: unknown command frobnicate"},
        UsageCase{"--frob", "kelda: unknown option --frob"},
        UsageCase{"run", "kelda run: FILE.kl4d is required"},
        UsageCase{"run DIR/wall.kl4d --frob", "kelda run: The following argument was not expected: --frob"},
        UsageCase{"run DIR/wall.kl4d -j 0", "kelda run: --jobs: Value 0 not in range 1 to 256"},
        UsageCase{"run DIR/wall.kl4d -j 257", "kelda run: --jobs: Value 257 not in range 1 to 256"},
        UsageCase{"run DIR/wall.kl4d -j two", "kelda run: --jobs: Value two not in range 1 to 256"},
        UsageCase{"run DIR/wall.kl4d -j", "kelda run: --jobs needs a value"},
        UsageCase{"run DIR/wall.kl4d --json", "kelda run: --json needs a value"},
        UsageCase{"verify now", "kelda verify: The following argument was not expected: now"},
        UsageCase{"convert DIR/wall.kl4d", "kelda convert: OUT is required"},
        UsageCase{"convert DIR/wall.kl4d DIR/new.kl4d --format 4.0",
                  "kelda convert: --format: 4.0 not in {2013,3.0,2.0}"},
        UsageCase{"export DIR/wall.kl4p", "kelda export: --csv DIR or --json FILE is required"},
        UsageCase{"export DIR/wall.kl4p --csv ''", "kelda export: --csv DIR or --json FILE is required"}),
    [](const auto& row) { return nameOf(row.param.arguments) + "_" + std::to_string(row.index); });

// Options in their other spellings and places: joined values, long names with
// '=', options before the files, the last of a repeated option.
TEST(CommandLine, OptionsInEverySpelling) {
    TempDir dir;
    writeFile(dir / "a.kl4d", kGood);
    writeFile(dir / "b.kl4d", kGood);
    const Streams r = kelda("run -qj2 --output-dir=" + (dir / "first").string() + " -o '" +
                            (dir / "out").string() + "' '" + (dir / "a.kl4d").string() + "' --json='" +
                            (dir / "r.json").string() + "' '" + (dir / "b.kl4d").string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "") << "quiet";
    EXPECT_TRUE(fs::exists(dir / "out/a.kl4o"));
    EXPECT_TRUE(fs::exists(dir / "out/b.kl4o"));
    EXPECT_FALSE(fs::exists(dir / "first"));
    EXPECT_EQ(nlohmann::json::parse(readFile(dir / "r.json")).size(), 2U)
        << "one document for each data file";
}

// Every number of the JSON documents of `run` and of `export` is the double
// the CSV files carry (the shortest text that reads back as the same double).
TEST(CommandLine, JsonNumbersAreTheCsvNumbersExactly) {
    TempDir dir;
    writeFile(dir / "wall.kl4d",
              readFile(fs::path(KELDA_SOURCE_DIR) / "examples/py-sand-silt-water-table.kl4d"));
    ASSERT_EQ(kelda("run -q '" + (dir / "wall.kl4d").string() + "' --csv '" + (dir / "run").string() +
                    "' --json '" + (dir / "run.json").string() + "'")
                  .status,
              0);
    ASSERT_EQ(kelda("export '" + (dir / "wall.kl4p").string() + "' --csv '" + (dir / "export").string() +
                    "' --json '" + (dir / "export.json").string() + "'")
                  .status,
              0);
    const auto column = [](const std::string& row, std::size_t k) {
        std::size_t begin = 0;
        for (std::size_t i = 0; i < k; ++i) begin = row.find(',', begin) + 1;
        return std::strtod(row.c_str() + begin, nullptr);
    };
    const auto run = nlohmann::json::parse(readFile(dir / "run.json"));
    const auto runRows = lines(readFile(dir / "run/wall_results.csv"));
    const auto& stations = run["resultSets"][0]["stations"];
    ASSERT_EQ(stations.size() + 1, runRows.size());
    std::size_t compared = 0;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const char* keys[] = {"depth", "deflection", "slope", "moment", "shear", "soilReaction", "ei"};
        for (std::size_t k = 0; k < 7; ++k, ++compared) {
            ASSERT_EQ(stations[i][keys[k]].get<double>(), column(runRows[i + 1], k + 1))
                << keys[k] << " " << i;
        }
    }
    const auto exported = nlohmann::json::parse(readFile(dir / "export.json"));
    const auto curveRows = lines(readFile(dir / "export/wall_results_py-curves.csv"));
    std::size_t row = 1;
    for (const auto& curve : exported["resultSets"][0]["pyCurves"]) {
        for (const auto& point : curve["points"]) {
            ASSERT_LT(row, curveRows.size());
            EXPECT_EQ(curve["depth"].get<double>(), column(curveRows[row], 0));
            EXPECT_EQ(point[0].get<double>(), column(curveRows[row], 1));
            EXPECT_EQ(point[1].get<double>(), column(curveRows[row], 2));
            ++row, ++compared;
        }
    }
    EXPECT_EQ(row, curveRows.size());
    EXPECT_GT(compared, 300U);
}

// A data file whose name is not UTF-8 (a Linux file name is any bytes), with
// an error in it: the run ends with status 1 and a JSON document that parses,
// the stray byte of the name shown as U+FFFD.
TEST(CommandLine, JsonStaysValidForTextThatIsNotUtf8) {
    TempDir dir;
    const fs::path data = dir / "wall-\xff.kl4d";
    writeFile(data, "CLI test\n3 0 1 0 0 0 0 1 0\n10 1 10 0.001 0\n0 10 1 \xfe\xff\n0\n0\n0\n");
    const Streams r = kelda("run -q '" + data.string() + "' --json '" + (dir / "r.json").string() + "'");
    EXPECT_EQ(r.status, 1) << r.err;
    const auto document = nlohmann::json::parse(readFile(dir / "r.json"));
    EXPECT_EQ(document["ending"], "input error");
    EXPECT_NE(document["dataFile"].get<std::string>().find("wall-\xef\xbf\xbd.kl4d"), std::string::npos);
    EXPECT_NE(document["message"].get<std::string>().find("FLEXURAL RIGIDITY"), std::string::npos)
        << document["message"];
}

// The document itself, from results made by hand: the numbers at the ends of
// the range of a double read back bit for bit, values that are not finite
// become null (never NaN or Infinity, which JSON does not have), and quotes,
// backslashes and control characters are escaped.
TEST(CommandLine, JsonDocumentIsExactAndAlwaysValid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    kelda::RunSummary summary;
    summary.ending = kelda::RunEnding::Stopped;
    summary.message = "say \"stop\"\\ at\tonce\n\x01";
    kelda::ProblemSummary p;
    p.number = 1;
    p.units = 2;
    p.warnings = {"SOLUTION NOT CLOSED"};
    const std::vector<double> exact = {
        0.1, 1.0 / 3.0, -0.0, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 123456789012345678.0,
        -4.0};
    for (std::size_t k = 0; k < exact.size(); ++k) {
        p.stations.push_back(
            {static_cast<int>(k), exact[k], exact[k], exact[k], exact[k], exact[k], exact[k], exact[k]});
    }
    p.earthPressure.push_back({1.0, nan, inf, -inf});
    p.pyCurvesUsed.push_back({3, 0.75, {0.0, 0.01, 0.02}, {0.0, -nan, -40.5}});
    summary.problems.push_back(p);

    const std::string text = kelda::cli::jsonDocument({{"wall.kl4d", summary}});
    const auto document = nlohmann::json::parse(text);
    EXPECT_EQ(document["message"], summary.message);
    EXPECT_EQ(document["ending"], "stopped");
    const auto& set = document["resultSets"][0];
    EXPECT_EQ(set["name"], "Results");
    EXPECT_EQ(set["units"]["lineLoad"], "kN/m");
    EXPECT_EQ(set["warnings"][0], "SOLUTION NOT CLOSED");
    for (std::size_t k = 0; k < exact.size(); ++k) {
        const double back = set["stations"][k]["ei"].get<double>();
        EXPECT_EQ(back, exact[k]) << k;
        EXPECT_EQ(std::signbit(back), std::signbit(exact[k])) << k;
    }
    const auto& pressure = set["earthPressure"][0];
    EXPECT_EQ(pressure["depth"], 1.0);
    EXPECT_TRUE(pressure["total"].is_null());
    EXPECT_TRUE(pressure["withoutSurcharge"].is_null());
    EXPECT_TRUE(pressure["surcharge"].is_null());
    EXPECT_EQ(set["pyCurvesUsed"][0]["points"],
              nlohmann::json::parse("[[0.0, 0.0], [0.01, null], [0.02, -40.5]]"));
    for (const char* word : {"nan", "NaN", "inf", "Infinity"})
        EXPECT_EQ(text.find(word), std::string::npos) << word;

    // Several runs make an array, in their order.
    const auto two =
        nlohmann::json::parse(kelda::cli::jsonDocument({{"a.kl4d", summary}, {"b.kl4d", summary}}));
    ASSERT_TRUE(two.is_array());
    EXPECT_EQ(two[1]["dataFile"], "b.kl4d");
}

} // namespace
