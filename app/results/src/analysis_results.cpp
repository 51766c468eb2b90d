/*
 * Builds an AnalysisResults either from an engine run held in memory or from the report and plot
 * files beside a data file, then turns it into one ProblemOverview per problem that the report
 * outline lists. RunInMemory runs the engine into string streams. ResultsOfRun and ResultsOnDisk
 * outline the report, parse the plot text and, where they have one, keep the engine's RunSummary.
 * Overview matches the outline's problems by position to the summary's problems or, failing that,
 * to the plot sets, and takes each ending from the outline's results line, warnings, error or
 * stop. An error met after the last problem gets a column of its own.
 */
#include "kelda/results/analysis_results.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "kelda/data/file_io.h"
#include "kelda/data/file_names.h"

namespace kelda::results {

namespace {

bool readIfPresent(const std::string& path, std::string& text) {
    // The error_code overload keeps a filesystem failure from throwing; it is treated the same as
    // an absent file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    return data::ReadWholeFile(path, text).ok;
}

void readPlot(AnalysisResults& r, const std::string& plotText) {
    std::istringstream in(plotText);
    // readPlotData's error text is dropped; only whether the whole plot was read is kept, in
    // plotComplete.
    std::string error;
    r.plotComplete = readPlotData(in, r.plot, error);
}

// Names by the headings the report gives its problems, as the result sets
// of the plot file and the machine-readable results name them.
std::vector<std::string> problemNames(const ReportOutline& outline) {
    // One long-term heading anywhere turns every plain heading into the short-term half of a pair.
    // For example, headings [plain, LongTerm] give "Short-Term", "Long-Term", while three plain
    // headings give "Problem 1" to "Problem 3".
    bool pair = false;
    for (const ReportProblem& p : outline.problems) pair = pair || p.heading == HeadingKind::LongTerm;
    std::vector<std::string> names;
    for (std::size_t k = 0; k < outline.problems.size(); ++k) {
        const ReportProblem& p = outline.problems[k];
        if (p.heading == HeadingKind::Stage)
            names.push_back("Stage " + std::to_string(p.stage));
        else if (p.heading == HeadingKind::LongTerm)
            names.emplace_back("Long-Term");
        else if (pair)
            names.emplace_back("Short-Term");
        else if (outline.problems.size() == 1)
            names.emplace_back("Results");
        else
            names.push_back("Problem " + std::to_string(k + 1));
    }
    return names;
}

// The value of largest magnitude and its depth; the upper one of equals.
template <typename Rows, typename Value, typename Depth>
Extreme largest(const Rows& rows, std::size_t count, Value value, Depth depth) {
    Extreme e;
    // The first flag lets the first row win whatever the default value is. The strict > keeps the
    // earlier row on equal magnitudes, so -5 at depth 2 and 5 at depth 4 give -5 at 2. A count of
    // 0 returns the default Extreme.
    bool first = true;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = value(rows[i]);
        if (first || std::abs(v) > std::abs(e.value)) {
            e = {v, depth(rows[i])};
            first = false;
        }
    }
    return e;
}

// Units, iterations, top deflection and springs come straight from the engine's summary. The
// problem counts as solved only when that summary has stations.
void valuesFromRun(ProblemOverview& o, const ProblemSummary& p) {
    o.units = p.units;
    o.iterations = p.iterations;
    o.topDeflection = p.topDeflection;
    const auto& s = p.stations;
    const auto depth = [](const StationResult& r) { return r.depth; };
    o.deflection = largest(
        s, s.size(), [](const StationResult& r) { return r.deflection; }, depth);
    o.moment = largest(
        s, s.size(), [](const StationResult& r) { return r.moment; }, depth);
    o.shear = largest(
        s, s.size(), [](const StationResult& r) { return r.shear; }, depth);
    o.reaction = largest(
        s, s.size(), [](const StationResult& r) { return r.reaction; }, depth);
    o.springs = p.springs;
    o.solved = !s.empty();
}

// The plot file's rows run one station beyond the tip (a point outside the
// wall that the difference equations use): the wall is every row but the last.
void valuesFromPlot(ProblemOverview& o, const PlotSet& set) {
    const std::vector<ResultRow>& rows = set.rows;
    // With fewer than two rows there is no wall station, so the overview keeps its defaults and
    // stays unsolved.
    if (rows.size() < 2) return;
    // For example, 41 rows give wall = 40: rows 0 to 39 are scanned and row 40, the point beyond
    // the tip, is left out.
    const std::size_t wall = rows.size() - 1;
    o.units = set.units;
    o.topDeflection = rows.front().deflection;
    const auto depth = [](const ResultRow& r) { return r.depth; };
    o.deflection = largest(
        rows, wall, [](const ResultRow& r) { return r.deflection; }, depth);
    o.moment = largest(
        rows, wall, [](const ResultRow& r) { return r.moment; }, depth);
    o.shear = largest(
        rows, wall, [](const ResultRow& r) { return r.shear; }, depth);
    o.reaction = largest(
        rows, wall, [](const ResultRow& r) { return r.reaction; }, depth);
    o.solved = true;
}

// The last line with anything on it: where a stopped report ends.
int lastWrittenLine(const std::string& report) {
    // Lines are counted from 1. A line made only of spaces, tabs and CRs does not count. For
    // example, "x\n\ny" gives 3, and "x\n  \n" gives 1.
    int line = 0, lastWritten = 0;
    bool written = false;
    for (char c : report) {
        if (c == '\n') {
            ++line;
            if (written) lastWritten = line;
            written = false;
        } else if (c != ' ' && c != '\r' && c != '\t') {
            written = true;
        }
    }
    // This catches a last line that has no newline after it.
    if (written) lastWritten = line + 1;
    return lastWritten;
}

} // namespace

MemoryRun RunInMemory(const std::string& dataText) {
    MemoryRun run;
    std::istringstream data(dataText);
    std::ostringstream report, plot, notes, console;
    SummaryOptions options;
    options.pyCurvesUsed = false;
    run.summary = runAnalysis(data, report, plot, notes, console, options);
    // Calling str() on an rvalue stream (C++20) lets the buffer be moved out rather than copied.
    run.report = std::move(report).str();
    run.plot = std::move(plot).str();
    run.notes = std::move(notes).str();
    run.console = std::move(console).str();
    return run;
}

AnalysisResults ResultsOfRun(std::string dataFile, RunSummary run, std::string report, std::string plot) {
    AnalysisResults r;
    // The source is Memory whatever the report holds, so Overview always walks the outline of such
    // results.
    r.source = ResultsSource::Memory;
    r.dataFile = std::move(dataFile);
    r.report = std::move(report);
    r.outline = OutlineReport(r.report);
    readPlot(r, plot);
    r.run = std::move(run);
    return r;
}

AnalysisResults ResultsOnDisk(const std::string& dataFile) {
    AnalysisResults r;
    r.dataFile = dataFile;
    // Without a report the source stays None and Overview returns nothing. A missing plot file
    // only leaves the plot empty.
    if (!readIfPresent(data::SiblingFile(dataFile, data::kReportExtension), r.report)) return r;
    r.source = ResultsSource::Files;
    r.outline = OutlineReport(r.report);
    std::string plot;
    if (readIfPresent(data::SiblingFile(dataFile, data::kPlotExtension), plot)) readPlot(r, plot);
    std::string dataText;
    if (readIfPresent(dataFile, dataText)) {
        // The summary is kept only if running the data file again reproduces the report and the
        // plot exactly. This keeps engine values from describing files that were written from
        // other data.
        MemoryRun again = RunInMemory(dataText);
        if (again.report == r.report && again.plot == plot) r.run = std::move(again.summary);
    }
    return r;
}

std::vector<ProblemOverview> Overview(const AnalysisResults& results) {
    std::vector<ProblemOverview> out;
    if (results.source == ResultsSource::None) return out;
    const ReportOutline& outline = results.outline;
    const std::vector<std::string> names = problemNames(outline);
    for (std::size_t k = 0; k < outline.problems.size(); ++k) {
        const ReportProblem& p = outline.problems[k];
        ProblemOverview o;
        o.name = names[k];
        o.iterations = p.iterations;
        // A problem counts as finished only when the report shows its results line and at least
        // one station row. Its warnings then choose between Completed and Warnings.
        if (p.resultsLine != 0 && p.stationRows > 0) {
            o.ending = p.warnings.empty() ? ProblemEnding::Completed : ProblemEnding::Warnings;
            o.messages = p.warnings;
            // Engine values are matched to the problem by index k. When the summary has fewer
            // problems, plot set k is used instead. With neither, the values stay at their
            // defaults.
            if (results.run && k < results.run->problems.size()) {
                const ProblemSummary& solved = results.run->problems[k];
                valuesFromRun(o, solved);
                // The engine's words for each warning, at the line that shows it.
                for (std::size_t w = 0; w < o.messages.size() && w < solved.warnings.size(); ++w)
                    o.messages[w].text = solved.warnings[w];
            } else if (k < results.plot.sets.size()) {
                valuesFromPlot(o, results.plot.sets[k]);
            }
        } else if (outline.hasError()) {
            o.ending = ProblemEnding::ErrorStop;
            o.messages = {outline.error};
        } else if (outline.stopped()) {
            o.ending = ProblemEnding::Stopped;
            std::string text = "The run was stopped in the soil routines";
            if (results.run && !results.run->stopCode.empty())
                text += " (stop code " + results.run->stopCode + ")";
            // The message points at the last non-blank report line, which is where the stopped
            // report was cut off.
            o.messages = {{lastWrittenLine(results.report), text + "; the report ends here."}};
        }
        out.push_back(std::move(o));
    }
    // An error met before the next problem began (its title, or a run that
    // never began one) stands in a column of its own.
    const bool errorOutsideProblems =
        outline.hasError() && (out.empty() || out.back().ending != ProblemEnding::ErrorStop);
    // For example, two finished problems and an error in the third problem's title give a third
    // column, "Problem 3". With no problems at all, the column is "Results".
    if (errorOutsideProblems) {
        ProblemOverview o;
        o.name = out.empty() ? "Results" : "Problem " + std::to_string(out.size() + 1);
        o.ending = ProblemEnding::ErrorStop;
        o.messages = {outline.error};
        out.push_back(std::move(o));
    }
    return out;
}

} // namespace kelda::results
