// The results of the project's last analysis, as every result window shows
// them: the report (its text and where its messages are), the engine's own
// summary at full precision, and the plot data the graphs draw.
//
// Results come from the files beside the data file (after Run Analysis and
// when a project with results is opened) or from a run in memory (analysis as
// the engineer edits, nothing written). The files are checked against a run
// of the data file in memory: when that run writes the same report and plot
// data, its summary is exactly the results the files hold and is used at full
// precision; otherwise the files belong to another state of the data (saved
// since the last run), and what they say is shown as it stands — plot
// precision, no slope or EI — marked as not matching the data file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kelda/engine.h"
#include "kelda/results/plot_data.h"
#include "kelda/results/report_outline.h"

namespace kelda::results {

enum class ResultsSource {
    None,   // no report to show
    Files,  // the report and plot files beside the data file
    Memory, // a run of the project as it is in memory, not saved
};

struct AnalysisResults {
    ResultsSource source = ResultsSource::None;
    std::string dataFile; // the data file the results belong to (absolute path)
    std::string report;   // the report's text
    ReportOutline outline;
    PlotData plot; // the plot data as read (complete or not)
    bool plotComplete = false;
    // The engine's summary of the run that wrote `report`: set for a run in
    // memory, and for files that a run of the data file reproduces byte for
    // byte.
    std::optional<RunSummary> run;
    // Files that a run of the data file as saved does not reproduce.
    bool stale() const { return source == ResultsSource::Files && !run; }
};

// The results of the files beside `dataFile` (its ".kl4o" and ".kl4p"),
// checked against a run of the data file in memory. No report: source None.
AnalysisResults ResultsOnDisk(const std::string& dataFile);

// The results of a run made in memory over the project's data text.
AnalysisResults ResultsOfRun(std::string dataFile, RunSummary run, std::string report, std::string plot);

// Runs the engine over `dataText` in memory, writing nothing.
struct MemoryRun {
    RunSummary summary;
    std::string report, plot, notes, console;
};
MemoryRun RunInMemory(const std::string& dataText);

// ---- what the result summary shows, one column per problem

enum class ProblemEnding {
    Completed, // solved, no warning
    Warnings,  // solved with warnings printed beside the results
    ErrorStop, // the run ended at an error before this problem was solved
    Stopped,   // a soil routine stopped the run in this problem
};

// A value of largest magnitude along the wall and the depth where it is.
struct Extreme {
    double value = 0.0;
    double depth = 0.0;
};

struct ProblemOverview {
    std::string name; // "Stage 1" ..., "Short-Term", "Long-Term", "Results"
    ProblemEnding ending = ProblemEnding::Completed;
    // The warnings with their report lines, or the error or stop.
    std::vector<ReportMessage> messages;
    int units = 0;       // 1 English, 2 SI, 3 other (the data file's units)
    bool solved = false; // the values below are known
    int iterations = 0;
    double topDeflection = 0.0;
    Extreme deflection, moment, shear, reaction;
    std::vector<SpringForce> springs; // known only when the run is at hand
};

// One entry per problem the report begins (and one for an error met before
// any problem began). Values at full precision when the run is at hand,
// else as the plot file gives them; the extremes are taken over the
// stations of the wall, 0 to NINC.
std::vector<ProblemOverview> Overview(const AnalysisResults& results);

} // namespace kelda::results
