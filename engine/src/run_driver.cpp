/*
 * Reads the problems of a data file one after another into one problem record and writes their
 * report, plot and notes output. Every InputError, EngineStop or other exception becomes the
 * ending of a RunSummary, so none leaves the driver. analyseProblem handles one problem from its
 * title to its end line, and the end line's continuation value decides whether runInRecord's loop
 * goes on. The record is shared by every problem, so values that a problem does not reset carry
 * over to the next one. The two runProblems entry points only supply the record, either newly
 * allocated or reset in place.
 */
#include "run_driver.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>

#include "line_layout.h"
#include "plot_file.h"
#include "read_problem.h"
#include "report_blocks.h"
#include "report_messages.h"
#include "run_errors.h"
#include "solver.h"

namespace kelda {

namespace {

void readTitle(Run& run) {
    ProblemRecord& rec = run.rec;
    std::string title;
    // A failed read means the file ended, so the message names the line after the last one read.
    if (!run.reader.readTextLine(title, 70, 80)) {
        throw InputError::badData(
            dataFileLineMessage(run.reader.lineNumber() + 1, std::string(message::kFileEndsWhere) +
                                                                 std::string(item::kTitleLine) +
                                                                 std::string(message::kWasExpected)));
    }
    // The counter rises only once a title has been read, and the first problem's title also
    // becomes the run title.
    ++rec.problemCounter;
    rec.title = title;
    if (rec.problemCounter == 1) rec.runTitle = title;
}

// The earth-pressure points of the problem as the plot file shows them (the
// table's pressures are forces per station by now: divided by h again).
std::vector<PressurePoint> pressurePoints(const ProblemRecord& rec) {
    std::vector<PressurePoint> points;
    const EarthPressureTable& t = rec.earthPressure;
    // There are no points without stiffness rows, or when neither the earth-pressure option nor
    // p-y option 2 brings in the table.
    if (rec.control.stiffnessRowCount <= 0 || (rec.control.earthPressureOption == 0 && rec.control.pyOption != 2)) {
        return points;
    }
    // A step of zero or less counts as 1, so the loop always advances: with a count of 10 and a
    // step of 3 it takes entries 0, 3, 6 and 9.
    for (int i = 0; i < t.count; i += std::max(1, t.step)) {
        const auto k = static_cast<std::size_t>(i);
        points.push_back({t.depth[k], t.pressure[k] / rec.solution.h, t.withoutSurcharge[k], t.surcharge[k]});
    }
    return points;
}

// One problem: title, control line, headings, input, solution, end line.
// Returns the continuation value (0 ends the run).
int analyseProblem(Run& run) {
    ProblemRecord& rec = run.rec;
    readTitle(run);
    // These per-problem defaults are set before the control line is read, because the shared
    // record still holds the previous problem's values.
    rec.continuationValue = 0;
    rec.pyMultiplierP = 1.0;
    rec.pyMultiplierY = 1.0;
    rec.maxIterations = 100;

    readControlLine(run);
    rec.stageCount = rec.control.stageCount;
    if (rec.problemCounter >= 2) run.report << "\n\n";
    report::programHeader(run);
    report::problemHeading(run);

    readProblem(run);
    // The points are taken from the table as the input left it, before the hook and the solver
    // run.
    std::vector<PressurePoint> pressure = pressurePoints(rec);
    run.step(RunStep::BeforeSolution);
    ProblemSummary solved = solveBeamColumn(run);
    solved.stageCount = rec.stageCount;
    solved.earthPressure = std::move(pressure);
    run.summary.problems.push_back(std::move(solved));
    ++run.summary.problemsAnalysed;

    run.reader.beginRecord();
    int continuation = run.reader.readInt(item::kEndLine);
    // An end value equal to the stage count ends the run just as 0 does: with 3 stages, an end
    // value of 3 becomes 0.
    if (continuation == rec.stageCount) continuation = 0;
    rec.continuationValue = continuation;
    return continuation;
}

// The run in a record that is zero-filled as it stands.
RunSummary runInRecord(ProblemRecord& record, std::istream& data, std::ostream& report, std::ostream& plot,
                       std::ostream& notes, std::ostream& console, const RunHooks* hooks, const SummaryOptions& options) {
    Run run(record, data, report, plot, notes, console, hooks);
    run.options = options;
    ProblemRecord& rec = record;
    rec.resultSetCount = 1;
    rec.problemCounter = 0;

    const auto endOfRun = [&run] {
        report::endOfAnalysis(run);
        plot::resultsSection(run);
    };
    try {
        for (;;) {
            const int continuation = analyseProblem(run);
            if (continuation == 0) break;
            // A continuation of 9 gives two result sets, any other value one per stage; the last
            // problem's section is written by endOfRun instead.
            rec.resultSetCount = continuation == 9 ? 2 : rec.stageCount;
            plot::resultsSection(run);
        }
        endOfRun();
    } catch (const InputError& error) {
        run.summary.ending = RunEnding::InputError;
        run.summary.message = error.message;
        if (!error.detail.empty()) run.summary.message += "; " + error.detail;
        // Writing the error report can throw in turn; that only marks the output as not written.
        try {
            report::inputError(run, error);
            endOfRun();
        } catch (...) {
            run.summary.outputWritten = false;
        }
    } catch (const EngineStop& stop) {
        // A stop leaves the files as they stand: no "END OF ANALYSIS" and no
        // results section for the problem.
        run.summary.ending = RunEnding::Stopped;
        run.summary.stopCode = stop.stopCode;
        if (!stop.stopCode.empty()) console << message::kStop << stop.stopCode << '\n';
    } catch (const std::exception& fault) {
        run.summary.ending = RunEnding::InternalError;
        run.summary.message = std::string(message::kInternalError) + ": " + fault.what();
        try {
            layout::write(report, "( / / 5X A )", {"ERROR -- " + run.summary.message});
            endOfRun();
        } catch (...) {
            run.summary.outputWritten = false;
        }
    } catch (...) {
        run.summary.ending = RunEnding::InternalError;
        run.summary.message = message::kInternalError;
    }
    report.flush();
    plot.flush();
    notes.flush();
    // A stream left in a failed state marks the output as not written, whatever the ending.
    if (!report.good() || !plot.good() || !notes.good()) run.summary.outputWritten = false;
    return std::move(run.summary);
}

} // namespace

RunSummary runProblems(std::istream& data, std::ostream& report, std::ostream& plot, std::ostream& notes,
                       std::ostream& console, const RunHooks* hooks, const SummaryOptions& options) {
    std::unique_ptr<ProblemRecord> record;
    try {
        // If the record cannot be allocated, the summary is returned without writing to any
        // stream.
        record = std::make_unique<ProblemRecord>();
    } catch (const std::bad_alloc&) {
        RunSummary summary;
        summary.ending = RunEnding::InternalError;
        summary.message = message::kNoMemory;
        return summary;
    }
    return runInRecord(*record, data, report, plot, notes, console, hooks, options);
}

RunSummary runProblems(ProblemRecord& record, std::istream& data, std::ostream& report, std::ostream& plot,
                       std::ostream& notes, std::ostream& console, const RunHooks* hooks,
                       const SummaryOptions& options) {
    // Value-initialised in place, exactly as a new record: every number zero,
    // strings and tables empty. Constructing an empty record cannot throw.
    std::destroy_at(&record);
    std::construct_at(&record);
    return runInRecord(record, data, report, plot, notes, console, hooks, options);
}

} // namespace kelda
