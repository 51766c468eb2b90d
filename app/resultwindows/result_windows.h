// The result windows of the main window's workspace: the result summary, the
// results table and the report viewer (one of each), and viewers of other
// text files (one per file). They show the project's current results, which
// the main window sets after opening a project, after a run and after each
// analysis as the engineer edits; every open result window follows at once.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>

#include "kelda/results/analysis_results.h"

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace kelda::resultwindows {

class TReportViewer;
class TResultSummary;
class TResultsTable;

class ResultWindows : public QObject {
    Q_OBJECT
public:
    explicit ResultWindows(QMdiArea* area, QObject* parent = nullptr);

    // The results every result window shows from now on (nullptr: none).
    void setResults(std::shared_ptr<const results::AnalysisResults> results);
    // The results of the files beside the data file `dataFile` (none for a
    // project without a file of its own yet).
    void showResultsOf(const std::string& dataFile);

    // After Run Analysis has run the engine on `dataFile`: its results are
    // read, and the outcome told — `completed` and each problem's line for a
    // clean run; an error stop or warnings in the engine's words, offering to
    // open the report at their line. The caller loads the plot data, then
    // opens the report when `openReportAt` is set.
    struct Told {
        bool endedEarly = false; // an error stop or stop: the plot file is known to be short
        int openReportAt = 0;    // the line the user asked to see (0: none)
    };
    Told tellOutcome(QWidget* parent, const std::string& dataFile, const QString& completed);
    const results::AnalysisResults* results() const { return m_results.get(); }
    std::shared_ptr<const results::AnalysisResults> sharedResults() const { return m_results; }

    // Opens the window, or raises the open one.
    TResultSummary* showSummary();
    TResultsTable* showTable();
    // The report of the current results, at `line` (0: where it stands, or
    // the first line of a new window). Falls back to the report file beside
    // the data file when there are no results.
    TReportViewer* showReport(int line = 0, const QString& reportFile = {});
    // Any text file, read-only; nullptr with `error` set when it cannot be read.
    TReportViewer* showTextFile(const QString& path, QString* error = nullptr);

    TResultSummary* summary() const;
    TResultsTable* table() const;
    TReportViewer* report() const;
    void closeAll();

private:
    QMdiSubWindow* addWindow(QWidget* widget, const QString& key);
    QMdiSubWindow* openWindow(const QString& key) const;
    void raise(QMdiSubWindow* window);
    void refreshReport(TReportViewer* viewer);

    QMdiArea* m_area;
    std::shared_ptr<const results::AnalysisResults> m_results;
    std::map<QString, QPointer<QMdiSubWindow>> m_windows; // by kind, or "file:PATH"
};

// The title of the report viewer: "Report - NAME.kl4o", or "Report (as
// edited, not saved)" for a run in memory.
QString ReportTitle(const results::AnalysisResults& results);

} // namespace kelda::resultwindows
