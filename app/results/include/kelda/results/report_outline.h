// Where things are in an output report: the problems with their results and
// warnings, and the message that ended the run early. The report is the
// engineer's record of a run; the program points into it (the run's outcome,
// the report viewer's next and previous message) by line number, so that
// what it says can be read there in the engine's own words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelda::results {

// A line of the report and what it says (blanks and the asterisks that frame
// a warning taken off). Lines are numbered from 1.
struct ReportMessage {
    int line = 0;
    std::string text;
};

enum class HeadingKind {
    Title,    // a single problem, or the short-term problem of a pair
    LongTerm, // "Long Term :"
    Stage,    // "Stage No :"
};

struct ReportProblem {
    int headerLine = 0; // the program header that begins the problem
    HeadingKind heading = HeadingKind::Title;
    int stage = 0;       // the stage number of a "Stage No :" heading
    int resultsLine = 0; // "RESULTS -- ITERATION", 0 when the solution was not reached
    int iterations = 0;
    std::vector<ReportMessage> warnings; // printed with the results
    int stationRows = 0;                 // rows of the results table
};

struct ReportOutline {
    std::vector<ReportProblem> problems;
    // The message that ended the run before its end (an error in the data, a
    // fault of the engine): its first line, and its text with any second
    // line joined by a blank. Line 0 when the run ended normally.
    ReportMessage error;
    // "END OF ANALYSIS"; 0 when the report does not reach it (a soil routine
    // stopped the run, and the report ends where it stood).
    int endLine = 0;
    int lineCount = 0;

    bool stopped() const { return endLine == 0; }
    bool hasError() const { return error.line != 0; }
    // The lines of every warning and of the error, in report order.
    std::vector<int> messageLines() const;
};

ReportOutline OutlineReport(std::string_view report);

} // namespace kelda::results
