// The result summary as a table of texts: one column per problem (or stage),
// one row per quantity, values with their units and, for the endings, the
// report line that says it. The window only shows it.
#pragma once

#include <string>
#include <vector>

#include "kelda/results/analysis_results.h"

namespace kelda::results {

struct SummaryCell {
    std::string text;
    int reportLine = 0; // the line of the report that says it (0: none)
};

struct SummaryTable {
    std::vector<std::string> columns;            // the problems' names
    std::vector<std::string> rows;               // the quantities
    std::vector<std::vector<SummaryCell>> cells; // [row][column]
};

// Row captions, in order; the springs follow, one row per station.
inline constexpr const char* kSummaryEnding = "Ending";
inline constexpr const char* kSummaryMessages = "Messages";
inline constexpr const char* kSummaryIterations = "Iterations";
inline constexpr const char* kSummaryTopDeflection = "Top deflection";
inline constexpr const char* kSummaryDeflection = "Largest deflection";
inline constexpr const char* kSummaryMoment = "Largest moment";
inline constexpr const char* kSummaryShear = "Largest shear";
inline constexpr const char* kSummaryReaction = "Largest soil reaction";

SummaryTable MakeSummaryTable(const std::vector<ProblemOverview>& overview);

// A number as the summary and `kelda run` print it: 4 significant digits.
std::string SummaryNumber(double value);

// "Completed", "Completed with warnings", "Error stop", "Stopped".
const char* EndingText(ProblemEnding ending);

} // namespace kelda::results
