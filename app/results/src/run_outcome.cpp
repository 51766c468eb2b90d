/*
 * Builds the message shown when a run ends, from the problem overviews. The first problem that
 * ended at an error or was stopped decides the text on its own; failing that, every warning of
 * every problem is listed; failing that, the caller's `completed` text is used. Lines break with
 * '\r', and the summary lines of the solved problems follow where there are any. reportLine names
 * the report line worth opening.
 */
#include "kelda/results/run_outcome.h"

#include "kelda/results/result_text.h"

namespace kelda::results {

namespace {

// The summary line of every problem that was solved, as `kelda run` prints it.
std::string problemLines(const AnalysisResults& results) {
    std::string lines;
    // Without run data there are no lines, and callers then add no paragraph.
    if (!results.run) return lines;
    for (const ProblemSummary& p : results.run->problems) {
        if (!lines.empty()) lines += '\r';
        lines += ProblemLine(p);
    }
    return lines;
}

std::string paragraph(const std::string& text) {
    // Empty text stays empty, so no blank paragraph trails the message.
    return text.empty() ? text : "\r\r" + text;
}

} // namespace

OutcomeText DescribeOutcome(const AnalysisResults& results, const std::string& completed) {
    const std::vector<ProblemOverview> overview = Overview(results);
    OutcomeText out;
    for (const ProblemOverview& o : overview) {
        if (o.ending == ProblemEnding::ErrorStop) {
            // An ErrorStop or Stopped problem is expected to carry at least one message; the first
            // one is its cause.
            const ReportMessage& error = o.messages.front();
            out.text = "The analysis stopped at an error in the data:\r\r" + error.text +
                       "\r\r(report line " + std::to_string(error.line) + ")";
            // After an error stop, the problems the run did solve are still listed.
            const std::string before = problemLines(results);
            if (!before.empty()) out.text += "\r\rAnalysed before it:\r" + before;
            out.reportLine = error.line;
            out.warning = true;
            out.endedEarly = true;
            return out;
        }
        if (o.ending == ProblemEnding::Stopped) {
            const ReportMessage& stop = o.messages.front();
            // A lone result set captioned "Results" is not named in the sentence.
            const std::string what = o.name == "Results" ? "The analysis" : "The analysis of " + o.name;
            out.text = what + " did not finish. " + stop.text + "\r\r(report line " +
                       std::to_string(stop.line) + ")";
            out.reportLine = stop.line;
            out.warning = true;
            out.endedEarly = true;
            return out;
        }
    }
    std::string warnings;
    for (const ProblemOverview& o : overview) {
        for (const ReportMessage& m : o.messages) {
            if (!warnings.empty()) warnings += '\r';
            warnings += o.name + ", report line " + std::to_string(m.line) + ": " + m.text;
            // While reportLine is still 0, the line of the first message listed becomes the one
            // the report opens at.
            if (out.reportLine == 0) out.reportLine = m.line;
        }
    }
    if (!warnings.empty()) {
        out.text =
            "Computations are completed with warnings:\r\r" + warnings + paragraph(problemLines(results));
        out.warning = true;
        return out;
    }
    out.text = completed + paragraph(problemLines(results));
    return out;
}

} // namespace kelda::results
