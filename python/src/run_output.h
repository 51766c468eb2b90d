// One analysis run in memory for the Python package: the engine's C++
// interface over the text of a data file, the results gathered per problem
// as contiguous arrays (handed to NumPy without copying), and a compact byte
// form for sending a run between processes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelda::python {

class WallProject;

struct RunOptions {
    bool texts = false;   // keep the report, plot data and notes texts
    bool pyCurves = true; // gather the p-y curve each station used
};

// How the problems of a data file are named: "Stage k" for a staged file,
// "Short-Term" and "Long-Term", or "Results" for a single problem.
struct RunLayout {
    bool known = false;
    int stageCount = 1;
    bool longTerm = false;
};

// The values that a study keeps of a problem, in file units. NaN where the
// problem has no results.
struct ProblemSummaryValues {
    double topDeflection = 0.0;
    double maxDeflection = 0.0, maxDeflectionDepth = 0.0;
    double maxMoment = 0.0, maxMomentDepth = 0.0;
    double maxShear = 0.0, maxShearDepth = 0.0;
};

struct ProblemOutput {
    std::string name;
    int number = 0;
    int units = 0;
    int iterations = 0;
    std::string ending;  // "completed", "warning" or "error"
    std::string message; // the warnings, or the engine's text of the error
    std::vector<std::string> warnings;
    std::string stopCode;

    // Stations 0 to NINC, as the report's results table.
    std::vector<std::int32_t> station;
    std::vector<double> depth, deflection, slope, moment, shear, reaction, ei;
    // The earth-pressure points the report and the plot file show.
    std::vector<double> pressureDepth, pressureTotal, pressureWithoutSurcharge, pressureSurcharge;
    // The p-y curve each supported station used: curve k has the points
    // curveStart[k] to curveStart[k+1] - 1 of curveY and curveP.
    std::vector<std::int32_t> curveStation;
    std::vector<double> curveDepth;
    std::vector<std::int64_t> curveStart;
    std::vector<double> curveY, curveP;

    ProblemSummaryValues summary;
};

struct RunOutput {
    std::string ending = "completed"; // the worst ending of the problems
    std::string message;              // the error's text when the run ended in an error
    bool inputError = false;          // the engine's reader refused the data
    bool pyCurves = true;             // the p-y curves each station used were gathered
    std::vector<ProblemOutput> problems;
    // With RunOptions::texts: the report, the plot data and the notes as
    // the files would hold them. Always: the engine's console messages.
    std::string report, plot, notes, console;

    std::string serialize() const;
    // Throws std::invalid_argument for bytes that are not a serialized run.
    static RunOutput deserialize(std::string_view bytes);
};

// Many runs as one block of bytes, written into a buffer of packedSize
// bytes, and back (std::invalid_argument for bytes that are not such a block).
std::size_t packedSize(const std::vector<std::shared_ptr<RunOutput>>& runs);
void packInto(const std::vector<std::shared_ptr<RunOutput>>& runs, char* buffer);
// Adds one run to a block of packed runs (an empty string is an empty block).
void appendPacked(std::string& packed, const RunOutput& run);
std::vector<std::shared_ptr<RunOutput>> unpackRuns(std::string_view packed);

RunLayout layoutOf(const WallProject& project);
// The layout read from a data file's text with the program's reader; not
// known when the reader refuses it before the control line.
RunLayout layoutOfText(const std::string& text);

// Runs every problem of the data file text. Never throws for anything the
// data holds.
RunOutput runText(std::string_view text, const RunLayout& layout, const RunOptions& options);

} // namespace kelda::python
