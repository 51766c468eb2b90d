// What Run Analysis tells the engineer when the engine has returned: a clean
// completion in the program's usual words followed by the one-line summary
// of each problem; otherwise the error stop or the warnings in the engine's
// own words with the report lines that show them, so that the message can
// offer to open the report there.
#pragma once

#include <string>

#include "kelda/results/analysis_results.h"

namespace kelda::results {

struct OutcomeText {
    std::string text;   // line breaks as CR, as the program's texts carry them
    int reportLine = 0; // the line to open the report at (0: a clean completion)
    bool warning = false;
    // The run ended before its end (an error stop, a stop): the plot file
    // holds no results for what was not solved.
    bool endedEarly = false;
};

// `completed` is the program's completion text, kept as the first paragraph
// of a clean completion.
OutcomeText DescribeOutcome(const AnalysisResults& results, const std::string& completed);

} // namespace kelda::results
