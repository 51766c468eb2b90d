// The report's outline (problems, results, warnings, the message that ended a
// run) and the results of the files beside a data file, checked against
// reports and plot files the engine writes for the examples and for broken
// data.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "engine_test_support.h"
#include "kelda/results/analysis_results.h"
#include "kelda/results/result_text.h"
#include "kelda/results/run_outcome.h"
#include "kelda/results/summary_table.h"
#include "run_errors.h"

namespace kelda::results {
namespace {

namespace fs = std::filesystem;
using test::lines;
using test::readFile;

// kExamples holds data files the tests expect to run to completion; kBad holds broken data files.
// Both paths are built from directories the build defines.
const fs::path kExamples = fs::path(KELDA_SOURCE_DIR) / "examples";
const fs::path kBad = fs::path(KELDA_TEST_DATA_DIR) / "bad";

std::string lineOf(const std::string& report, int line) {
    const auto all = lines(report);
    return line >= 1 && line <= static_cast<int>(all.size()) ? all[static_cast<std::size_t>(line - 1)] : "";
}

// ---- the outline of the examples' reports

struct ExampleCase {
    const char* file;
    // There is one letter per problem, in report order, so the string's length is the number of
    // problems expected. Any letter other than S or L is checked as a Title heading.
    const char* headings; // T title, L long term, S stage
};

class ExampleOutline : public ::testing::TestWithParam<ExampleCase> {};

// The outline is parsed from the report text alone and checked against the engine's own summary of
// the same run. Both must agree on problem count, iterations and station rows. No warnings are
// expected, and END OF ANALYSIS must be the last line.
TEST_P(ExampleOutline, ProblemsResultsAndEndAreWhereTheReportHasThem) {
    const MemoryRun run = RunInMemory(readFile(kExamples / GetParam().file));
    ASSERT_EQ(run.summary.ending, RunEnding::Completed) << run.summary.message;
    const ReportOutline outline = OutlineReport(run.report);
    const std::string headings = GetParam().headings;
    ASSERT_EQ(outline.problems.size(), headings.size());
    ASSERT_EQ(run.summary.problems.size(), headings.size());
    for (std::size_t k = 0; k < headings.size(); ++k) {
        const ReportProblem& p = outline.problems[k];
        const ProblemSummary& solved = run.summary.problems[k];
        EXPECT_EQ(p.heading, headings[k] == 'S'   ? HeadingKind::Stage
                             : headings[k] == 'L' ? HeadingKind::LongTerm
                                                  : HeadingKind::Title);
        if (headings[k] == 'S') {
            // In the stage examples every problem is a stage, numbered from 1, so problem index k
            // is stage k+1.
            EXPECT_EQ(p.stage, static_cast<int>(k) + 1);
        }
        // headerLine and resultsLine are report line numbers, read back through lineOf to prove
        // they land on the right text.
        EXPECT_TRUE(lineOf(run.report, p.headerLine).starts_with(" KELDA - A PROGRAM"));
        EXPECT_TRUE(lineOf(run.report, p.resultsLine).starts_with("     RESULTS -- ITERATION"));
        EXPECT_EQ(p.iterations, solved.iterations);
        EXPECT_EQ(p.stationRows, static_cast<int>(solved.stations.size()));
        EXPECT_TRUE(p.warnings.empty());
    }
    EXPECT_FALSE(outline.hasError());
    // When a run completes, the end marker is the report's final line, so endLine equals
    // lineCount.
    EXPECT_EQ(outline.endLine, outline.lineCount);
    // Five spaces plus "END OF ANALYSIS" fill exactly 20 characters, so anything written after the
    // marker on that line is ignored.
    EXPECT_EQ(lineOf(run.report, outline.endLine).substr(0, 20), "     END OF ANALYSIS");
}

// "TL" is a problem followed by its long-term case, and "SSS" is three stages; each other example
// has one titled problem.
INSTANTIATE_TEST_SUITE_P(Examples, ExampleOutline,
                         ::testing::Values(ExampleCase{"cantilever.kl4d", "T"},
                                           ExampleCase{"anchored-tie-back.kl4d", "T"},
                                           ExampleCase{"py-sand-over-rock.kl4d", "T"},
                                           ExampleCase{"short-long-term.kl4d", "TL"},
                                           ExampleCase{"three-stages.kl4d", "SSS"}));

// ---- every broken data file that ends the run at an error: the outline
// points at the engine's own message

TEST(BadDataOutline, TheErrorLineHoldsTheEnginesMessage) {
    int errors = 0;
    // Only .kl4d files are run. Those that end without an input error must show no error in their
    // outline. Those that stop at one are counted and checked against the engine's message.
    for (const auto& entry : fs::directory_iterator(kBad)) {
        if (entry.path().extension() != ".kl4d") continue;
        const MemoryRun run = RunInMemory(readFile(entry.path()));
        const ReportOutline outline = OutlineReport(run.report);
        SCOPED_TRACE(entry.path().filename().string());
        if (run.summary.ending != RunEnding::InputError) {
            EXPECT_FALSE(outline.hasError());
            continue;
        }
        ++errors;
        ASSERT_TRUE(outline.hasError());
        // The message, then its detail when it has one, as the engine gave it.
        const std::string message = run.summary.message.substr(0, run.summary.message.find("; "));
        // The report prints the message indented by five spaces.
        EXPECT_EQ(lineOf(run.report, outline.error.line), "     " + message);
        EXPECT_TRUE(outline.error.text.starts_with(message)) << outline.error.text;
        EXPECT_LT(outline.error.line, outline.endLine);
        // Error lines are listed in report order, so the error being last means no later message
        // was written.
        EXPECT_EQ(outline.messageLines().back(), outline.error.line);
    }
    // This catches a folder that is empty or holds no input errors; otherwise the test would pass
    // without checking anything.
    EXPECT_GE(errors, 10) << "the folder of broken files holds the input errors";
}

TEST(BadDataOutline, AnErrorAfterAProblemsResultsIsStillTheError) {
    // In this file the first problem is solved, and the data ends where the second problem's title
    // line should be.
    const MemoryRun run = RunInMemory(readFile(kBad / "truncated-second-problem.kl4d"));
    const ReportOutline outline = OutlineReport(run.report);
    ASSERT_EQ(outline.problems.size(), 1U);
    EXPECT_GT(outline.problems[0].stationRows, 0);
    ASSERT_TRUE(outline.hasError());
    EXPECT_EQ(outline.error.text,
              "ERROR -- DATA FILE LINE 8: THE FILE ENDS WHERE THE TITLE LINE WAS EXPECTED");
    // The first problem was solved; the error stands in a column of its own.
    AnalysisResults results = ResultsOfRun("wall.kl4d", run.summary, run.report, run.plot);
    const auto overview = Overview(results);
    // There is one entry for the solved problem and one for the error stop that follows it.
    ASSERT_EQ(overview.size(), 2U);
    EXPECT_EQ(overview[0].ending, ProblemEnding::Completed);
    EXPECT_TRUE(overview[0].solved);
    EXPECT_EQ(overview[1].ending, ProblemEnding::ErrorStop);
    // at(0) fails the test with an exception, rather than reading past the end, if the error entry
    // has no message.
    EXPECT_EQ(overview[1].messages.at(0).line, outline.error.line);
}

// ---- warnings printed with the results

TEST(WarningOutline, EachWarningHasItsLineAndTheEnginesWords) {
    // The cantilever with an allowable deflection far below the one it gets.
    std::string data = readFile(kExamples / "cantilever.kl4d");
    // This is the cantilever's solution line. Its 0.5 is swapped for 0.001, giving the tiny
    // allowable deflection the comment above describes.
    const std::string solution = "48 0.25\t0.5\t1E-5\t6";
    // If the example's text ever changes, this check fails first; otherwise find would return npos
    // and the replace would throw.
    ASSERT_NE(data.find(solution), std::string::npos);
    data.replace(data.find(solution), solution.size(), "48 0.25\t0.001\t1E-5\t6");
    const MemoryRun run = RunInMemory(data);
    ASSERT_FALSE(run.summary.problems.empty());
    ASSERT_FALSE(run.summary.problems[0].warnings.empty());
    const AnalysisResults results = ResultsOfRun("wall.kl4d", run.summary, run.report, run.plot);
    const auto overview = Overview(results);
    ASSERT_EQ(overview.size(), 1U);
    // A problem that completes with warnings ends as Warnings, not as Completed.
    EXPECT_EQ(overview[0].ending, ProblemEnding::Warnings);
    ASSERT_EQ(overview[0].messages.size(), run.summary.problems[0].warnings.size());
    for (std::size_t w = 0; w < overview[0].messages.size(); ++w) {
        EXPECT_EQ(overview[0].messages[w].text, run.summary.problems[0].warnings[w]);
        // Every warning's report line starts with five spaces and a row of asterisks.
        EXPECT_TRUE(lineOf(run.report, overview[0].messages[w].line).starts_with("     *****"));
    }
    // Without the run at hand the report's words stand, asterisks taken off.
    const ReportOutline outline = OutlineReport(run.report);
    // OutlineReport has only the report text, so its warning is the report's wording rather than
    // the summary's.
    EXPECT_TRUE(outline.problems[0].warnings[0].text.starts_with("MAX ALLOWABLE DEFLECTION EXCEEDED AT "));
    EXPECT_EQ(outline.problems[0].warnings[0].text.find('*'), std::string::npos);
}

// ---- a soil routine's stop: no END OF ANALYSIS

TEST(StoppedOutline, TheStopIsAtTheLastLineWritten) {
    // Throwing EngineStop with code "1" just before the solution stops the run the way a soil
    // routine's stop does, so the report gets no END OF ANALYSIS.
    RunHooks hooks;
    hooks.at = [](kelda::Run&, RunStep step) {
        if (step == RunStep::BeforeSolution) throw EngineStop{"1"};
    };
    const auto run = test::runText(readFile(kExamples / "cantilever.kl4d"), &hooks);
    const AnalysisResults results = ResultsOfRun("wall.kl4d", run.summary, run.report, run.plot);
    EXPECT_TRUE(results.outline.stopped());
    const auto overview = Overview(results);
    ASSERT_EQ(overview.size(), 1U);
    EXPECT_EQ(overview[0].ending, ProblemEnding::Stopped);
    EXPECT_FALSE(overview[0].solved);
    // The stop message points at the last line written, which must hold text. Every line after it,
    // up to lineCount, must be empty or all spaces.
    const int last = overview[0].messages.at(0).line;
    EXPECT_NE(overview[0].messages[0].text.find("stop code 1"), std::string::npos);
    EXPECT_FALSE(lineOf(run.report, last).empty());
    for (int n = last + 1; n <= results.outline.lineCount; ++n)
        EXPECT_EQ(lineOf(run.report, n).find_first_not_of(' '), std::string::npos);
}

// ---- the files beside a data file

class FilesOnDisk : public ::testing::Test {
protected:
    test::TempDir dir;
    // The example is copied into the temporary folder and analysed there. The output, plot and
    // third file are named from the data file's stem, so dir/cantilever.kl4d gives
    // dir/cantilever.kl4o, .kl4p and .kl4r. Completion is only EXPECTed, so the caller's test goes
    // on.
    std::string analysed(const std::string& example) {
        const fs::path data = dir.path() / example;
        fs::copy_file(kExamples / example, data);
        const std::string stem = (dir.path() / data.stem()).string();
        std::ostringstream console;
        const RunSummary run =
            runAnalysis(RunPaths{data.string(), stem + ".kl4o", stem + ".kl4p", stem + ".kl4r"}, console);
        EXPECT_EQ(run.ending, RunEnding::Completed);
        return data.string();
    }
};

// 4 significant digits, as the plot file writes them (E13.4).
std::string plotDigits(double value) {
    char text[32];
    // "%.3e" keeps one digit before the point and three after, so 123.456 becomes "1.235e+02".
    // Comparing these strings checks values only as far as the plot file keeps them.
    std::snprintf(text, sizeof text, "%.3e", value);
    return text;
}

// The extreme of one column over the wall's rows (all but the last), as a
// reader of the plot file finds it.
Extreme plotExtreme(const PlotSet& set, double ResultRow::*column) {
    // The search starts from the first row, and at(0) fails on an empty set. A later row replaces
    // the extreme only on a strictly larger absolute value, so ties keep the earliest row. For
    // example, -5 in row 2 beats 4 in row 0.
    Extreme e{set.rows.at(0).*column, set.rows.at(0).depth};
    // i + 1 < size leaves out the last row. A one-row set returns that row unchanged.
    for (std::size_t i = 0; i + 1 < set.rows.size(); ++i)
        if (std::abs(set.rows[i].*column) > std::abs(e.value)) e = {set.rows[i].*column, set.rows[i].depth};
    return e;
}

TEST_F(FilesOnDisk, SummaryValuesAreThePlotFilesExtremes) {
    for (const char* example :
         {"cantilever.kl4d", "anchored-tie-back.kl4d", "three-stages.kl4d", "short-long-term.kl4d"}) {
        SCOPED_TRACE(example);
        const AnalysisResults results = ResultsOnDisk(analysed(example));
        ASSERT_EQ(results.source, ResultsSource::Files);
        // ResultsOnDisk must also find a run for the data file, which gives this overview the
        // run's per-problem entries.
        ASSERT_TRUE(results.run.has_value()) << "a run of the data file writes the same files";
        // The data file is unchanged since it was analysed, so its results are current.
        EXPECT_FALSE(results.stale());
        PlotData plot;
        // The plot file is read here on its own, as a reference independent of how ResultsOnDisk
        // reads it.
        std::istringstream in(readFile(fs::path(results.dataFile).replace_extension(".kl4p")));
        std::string error;
        ASSERT_TRUE(readPlotData(in, plot, error)) << error;
        const auto overview = Overview(results);
        ASSERT_EQ(overview.size(), results.run->problems.size());
        for (std::size_t k = 0; k < overview.size(); ++k) {
            // Plot sets follow problem order, one set per problem.
            const PlotSet& set = plot.sets.at(k);
            const ProblemOverview& o = overview[k];
            ASSERT_TRUE(o.solved);
            EXPECT_EQ(plotDigits(o.topDeflection), plotDigits(set.rows[0].deflection));
            // Member pointers pair each overview extreme with its plot column, so one loop checks
            // all four.
            const std::pair<const Extreme*, double ResultRow::*> columns[] = {
                {&o.deflection, &ResultRow::deflection},
                {&o.moment, &ResultRow::moment},
                {&o.shear, &ResultRow::shear},
                {&o.reaction, &ResultRow::reaction}};
            for (const auto& [extreme, column] : columns) {
                const Extreme fromPlot = plotExtreme(set, column);
                EXPECT_EQ(plotDigits(extreme->value), plotDigits(fromPlot.value));
                // The depth is one where the plot file shows that value.
                bool shown = false;
                for (const ResultRow& row : set.rows)
                    shown = shown || (std::abs(row.depth - extreme->depth) < 1e-9 &&
                                      plotDigits(row.*column) == plotDigits(fromPlot.value));
                EXPECT_TRUE(shown) << "at depth " << extreme->depth;
            }
        }
    }
}

TEST_F(FilesOnDisk, FilesOfAnEarlierStateOfTheDataAreShownAsTheyStand) {
    const std::string data = analysed("anchored-tie-back.kl4d");
    // Saved again with a stiffer wall, not analysed.
    std::string text = readFile(data);
    // This changes the first "45000". If the text is absent, replace gets npos and throws, failing
    // the test.
    text.replace(text.find("45000"), 5, "90000");
    test::writeFile(data, text);
    const AnalysisResults results = ResultsOnDisk(data);
    // The data now differs from what was analysed, so the results are stale, yet the old plot
    // values are still read as they stand.
    EXPECT_TRUE(results.stale());
    const auto overview = Overview(results);
    ASSERT_EQ(overview.size(), 1U);
    ASSERT_TRUE(overview[0].solved);
    const Extreme moment = plotExtreme(results.plot.sets.at(0), &ResultRow::moment);
    // These are compared exactly, because both sides read the same plot row.
    EXPECT_EQ(overview[0].moment.value, moment.value);
    EXPECT_EQ(overview[0].moment.depth, moment.depth);
    EXPECT_TRUE(overview[0].springs.empty()) << "spring forces need the run";
}

TEST_F(FilesOnDisk, NoReportNoResults) {
    // Only the data file is copied, so with no report beside it there is no source and no
    // overview.
    const fs::path data = dir.path() / "cantilever.kl4d";
    fs::copy_file(kExamples / "cantilever.kl4d", data);
    const AnalysisResults results = ResultsOnDisk(data.string());
    EXPECT_EQ(results.source, ResultsSource::None);
    EXPECT_TRUE(Overview(results).empty());
}

// ---- spring forces: the force of the tie-back is what the wall's net
// reaction at its station shows beyond the earth pressure around it

TEST(SpringForces, TheTieBackForceIsTheJumpInTheNetReaction) {
    const MemoryRun run = RunInMemory(readFile(kExamples / "tied-back.kl4d"));
    ASSERT_EQ(run.summary.ending, RunEnding::Completed);
    const ProblemSummary& p = run.summary.problems.at(0);
    ASSERT_EQ(p.springs.size(), 1U);
    const SpringForce& tieBack = p.springs[0];
    EXPECT_EQ(tieBack.station, 10);
    EXPECT_DOUBLE_EQ(tieBack.depth, 60.0);
    EXPECT_DOUBLE_EQ(tieBack.stiffness, 50000.0);
    const auto& s = p.stations;
    // Station numbers index the stations vector directly. Reading j-1 and j+1 needs the spring
    // away from both ends, which station 10 is in this example.
    const auto j = static_cast<std::size_t>(tieBack.station);
    // The earth pressure at the spring is taken as the mean of its neighbours' net reactions. For
    // example, neighbours of 10 and 14 give 12, so a reaction of 40 there leaves a force of 28.
    const double pressureThere = 0.5 * (s[j - 1].reaction + s[j + 1].reaction);
    // This tolerance is 0.1% of the force itself.
    EXPECT_NEAR(tieBack.force, s[j].reaction - pressureThere, 1e-3 * std::abs(tieBack.force));
    // The force is minus stiffness times deflection, so a deflection of 0.002 gives -100.
    EXPECT_DOUBLE_EQ(tieBack.force, -50000.0 * s[j].deflection);
}

// ---- what Run Analysis says, and the summary's table

const std::string kCompleted =
    "Computations are completed. Please, check output file for results or error messages.";

// The run is made in memory; "wall.kl4d" is passed as the data file's name.
AnalysisResults resultsOf(const std::string& data) {
    const MemoryRun run = RunInMemory(data);
    return ResultsOfRun("wall.kl4d", run.summary, run.report, run.plot);
}

TEST(RunOutcome, ACleanCompletionKeepsItsTextAndAddsEachProblemsLine) {
    const AnalysisResults results = resultsOf(readFile(kExamples / "short-long-term.kl4d"));
    const OutcomeText outcome = DescribeOutcome(results, kCompleted);
    // Lines in the outcome text are separated by "\r". The given text is followed by a blank line,
    // then one ProblemLine per problem.
    EXPECT_EQ(outcome.text, kCompleted + "\r\r" + ProblemLine(results.run->problems[0]) + "\r" +
                                ProblemLine(results.run->problems[1]));
    EXPECT_TRUE(outcome.text.find("problem 2: ") != std::string::npos);
    // A reportLine of 0 means the outcome points at no line of the report.
    EXPECT_EQ(outcome.reportLine, 0);
    EXPECT_FALSE(outcome.warning);
}

TEST(RunOutcome, AnErrorStopIsToldInTheEnginesWordsAtItsLine) {
    const AnalysisResults results = resultsOf(readFile(kBad / "h-zero.kl4d"));
    const OutcomeText outcome = DescribeOutcome(results, kCompleted);
    const int line = results.outline.error.line;
    // On an error stop the given completion text is dropped and the engine's message is shown,
    // with its report line in parentheses.
    EXPECT_EQ(outcome.text,
              "The analysis stopped at an error in the data:\r\r"
              "ERROR -- DATA FILE LINE 3: THE INCREMENT LENGTH MUST BE POSITIVE\r\r(report line " +
                  std::to_string(line) + ")");
    EXPECT_EQ(outcome.reportLine, line);
    EXPECT_TRUE(outcome.warning);
    EXPECT_TRUE(outcome.endedEarly);
    // Problems solved before the error are listed after it.
    const OutcomeText second =
        DescribeOutcome(resultsOf(readFile(kBad / "truncated-second-problem.kl4d")), kCompleted);
    // Problems solved before the error follow it under their own heading.
    EXPECT_NE(second.text.find("\r\rAnalysed before it:\rproblem 1: "), std::string::npos) << second.text;
}

TEST(RunOutcome, WarningsNameTheirProblemAndLine) {
    std::string data = readFile(kExamples / "cantilever.kl4d");
    // This makes the same change as the warning test above: the 3-character "0.5" becomes 0.001.
    data.replace(data.find("0.5\t1E-5"), 3, "0.001");
    const AnalysisResults results = resultsOf(data);
    const OutcomeText outcome = DescribeOutcome(results, kCompleted);
    const ReportMessage& first = results.outline.problems.at(0).warnings.at(0);
    EXPECT_TRUE(
        outcome.text.starts_with("Computations are completed with warnings:\r\rResults, report line " +
                                 std::to_string(first.line) + ": MAX ALLOWABLE DEFLECTION EXCEEDED AT "))
        << outcome.text;
    // The outcome points at the first warning's report line.
    EXPECT_EQ(outcome.reportLine, first.line);
    EXPECT_FALSE(outcome.endedEarly);
    EXPECT_NE(outcome.text.find("\r\rproblem 1: "), std::string::npos);
}

TEST(SummaryTable, OneColumnPerStageWithValuesUnitsAndSprings) {
    const AnalysisResults results = resultsOf(readFile(kExamples / "three-stages.kl4d"));
    const SummaryTable t = MakeSummaryTable(Overview(results));
    EXPECT_EQ(t.columns, (std::vector<std::string>{"Stage 1", "Stage 2", "Stage 3"}));
    // If no row has that name, a failure is recorded and row 0 is returned, so the checks go on
    // without indexing out of range.
    const auto row = [&t](const std::string& name) {
        for (std::size_t r = 0; r < t.rows.size(); ++r)
            if (t.rows[r] == name) return r;
        ADD_FAILURE() << "no row " << name;
        return std::size_t{0};
    };
    for (std::size_t c = 0; c < 3; ++c) {
        const ProblemSummary& p = results.run->problems[c];
        EXPECT_EQ(t.cells[row(kSummaryEnding)][c].text, "Completed");
        EXPECT_EQ(t.cells[row(kSummaryIterations)][c].text, std::to_string(p.iterations));
        // The same figures as the line `kelda run` prints.
        EXPECT_EQ(t.cells[row(kSummaryMoment)][c].text,
                  SummaryNumber(p.maxMoment) + " kN-m at " + SummaryNumber(p.maxMomentDepth) + " m");
        EXPECT_NE(ProblemLine(p).find("largest moment " + SummaryNumber(p.maxMoment) + " kN-m"),
                  std::string::npos);
    }
    ASSERT_FALSE(results.run->problems[2].springs.empty());
    const SpringForce& spring = results.run->problems[2].springs[0];
    // A spring's row is named by its depth and station number.
    const std::size_t springRow = row("Spring at " + SummaryNumber(spring.depth) + " m (station " +
                                      std::to_string(spring.station) + ")");
    EXPECT_EQ(t.cells[springRow][2].text, "force " + SummaryNumber(spring.force) + " kN");
}

TEST(SummaryTable, AnErrorStopShowsItsLineAndNoValues) {
    const AnalysisResults results = resultsOf(readFile(kBad / "stations-not-in-order.kl4d"));
    const SummaryTable t = MakeSummaryTable(Overview(results));
    ASSERT_EQ(t.columns.size(), 1U);
    // Row 0 holds the ending, and its cell links to the error's report line. Row 1 gives that line
    // and the error text, and row 3 stays empty because nothing was solved.
    EXPECT_EQ(t.cells[0][0].text, "Error stop");
    EXPECT_EQ(t.cells[0][0].reportLine, results.outline.error.line);
    EXPECT_EQ(t.cells[1][0].text,
              "Line " + std::to_string(results.outline.error.line) + ": ERROR STOP -- STATIONS NOT IN ORDER");
    EXPECT_TRUE(t.cells[3][0].text.empty());
}

} // namespace
} // namespace kelda::results
