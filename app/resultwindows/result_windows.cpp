/*
 * Keeps at most one workspace sub-window per key and routes the current results to whichever
 * result windows are open. The keys are the summary, table and report keys, or "file:" plus an
 * absolute path. setResults stores the shared results and pushes them to each open summary, table
 * and report. showResultsOf builds results from the files beside a data file, and tellOutcome
 * calls it before describing a run to the user. Each show method either raises the window
 * openWindow finds or creates one through addWindow, which records it in m_windows and drops the
 * entry when the sub-window is destroyed.
 */
#include "resultwindows/result_windows.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "kelda/data/file_names.h"
#include "kelda/results/run_outcome.h"
#include "resultwindows/report_viewer.h"
#include "resultwindows/result_summary.h"
#include "resultwindows/results_table.h"
#include "widgets/prompter.h"

namespace kelda::resultwindows {

namespace {

// Keys of the three single-instance windows; text-file viewers use keys that start with "file:",
// so they never match these.
const QString kSummary = QStringLiteral("summary");
const QString kTable = QStringLiteral("table");
const QString kReport = QStringLiteral("report");

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Results held in memory are titled by the data file's own name plus a note; all other results are
// titled by the name of the report file beside the data file.
QString ReportTitle(const results::AnalysisResults& results) {
    if (results.source == results::ResultsSource::Memory)
        return QStringLiteral("Report - %1 (as edited, not saved)")
            .arg(QFileInfo(q(results.dataFile)).fileName());
    return QStringLiteral("Report - ") +
           QFileInfo(q(data::SiblingFile(results.dataFile, data::kReportExtension))).fileName();
}

ResultWindows::ResultWindows(QMdiArea* area, QObject* parent) : QObject(parent), m_area(area) {}

// Returns null for an unknown key, for a window already deleted (the QPointer is null), and for
// one that has left the area but is still waiting for deletion, so summary(), table() and report()
// never hand out a closing window.
QMdiSubWindow* ResultWindows::openWindow(const QString& key) const {
    const auto it = m_windows.find(key);
    // A closed window leaves the workspace at once and is deleted later.
    if (it == m_windows.end() || it->second.isNull() || !m_area->subWindowList().contains(it->second.data()))
        return nullptr;
    return it->second.data();
}

QMdiSubWindow* ResultWindows::addWindow(QWidget* widget, const QString& key) {
    QMdiSubWindow* sub = m_area->addSubWindow(widget);
    // Closing the sub-window destroys it together with the widget it holds, which fires the
    // destroyed handler below.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(widget->windowTitle());
    // Keeps the frame's title in step with later title changes, such as the report viewer's
    // setText title.
    connect(widget, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    // Erases only an entry that is null or still points to this sub-window; a window opened under
    // the same key before the old one's deferred deletion keeps its entry.
    connect(sub, &QObject::destroyed, this, [this, key, sub] {
        const auto it = m_windows.find(key);
        if (it != m_windows.end() && (it->second.isNull() || it->second == sub)) m_windows.erase(it);
    });
    m_windows[key] = sub;
    sub->show();
    m_area->setActiveSubWindow(sub);
    return sub;
}

void ResultWindows::raise(QMdiSubWindow* window) {
    // A minimized window is restored first so that raising it actually shows it.
    if (window->isMinimized()) window->showNormal();
    window->raise();
    m_area->setActiveSubWindow(window);
}

TResultSummary* ResultWindows::summary() const {
    QMdiSubWindow* sub = openWindow(kSummary);
    return sub != nullptr ? qobject_cast<TResultSummary*>(sub->widget()) : nullptr;
}

TResultsTable* ResultWindows::table() const {
    QMdiSubWindow* sub = openWindow(kTable);
    return sub != nullptr ? qobject_cast<TResultsTable*>(sub->widget()) : nullptr;
}

TReportViewer* ResultWindows::report() const {
    QMdiSubWindow* sub = openWindow(kReport);
    return sub != nullptr ? qobject_cast<TReportViewer*>(sub->widget()) : nullptr;
}

void ResultWindows::setResults(std::shared_ptr<const results::AnalysisResults> results) {
    // Stored before the windows are updated, because each window is handed the raw pointer and
    // m_results is what keeps the object alive; the report goes through refreshReport so that it
    // keeps its line.
    m_results = std::move(results);
    if (TResultSummary* s = summary()) s->setResults(m_results.get());
    if (TResultsTable* t = table()) t->setResults(m_results.get());
    if (TReportViewer* r = report()) refreshReport(r);
}

void ResultWindows::showResultsOf(const std::string& dataFile) {
    // A project with no file of its own has no files beside it, so the results are cleared rather
    // than read from a relative path.
    if (data::SaveNeedsName(dataFile)) {
        setResults(nullptr);
        return;
    }
    const std::string path = QFileInfo(q(dataFile)).absoluteFilePath().toStdString();
    setResults(std::make_shared<results::AnalysisResults>(results::ResultsOnDisk(path)));
}

ResultWindows::Told ResultWindows::tellOutcome(QWidget* parent, const std::string& dataFile,
                                               const QString& completed) {
    // Reading the results first also updates every open result window. With no results, only the
    // plain completion message is shown and a default Told (endedEarly false, openReportAt 0) is
    // returned.
    showResultsOf(dataFile);
    if (m_results == nullptr || m_results->source == results::ResultsSource::None) {
        app::prompter().information(parent, completed);
        return {};
    }
    const results::OutcomeText told = results::DescribeOutcome(*m_results, completed.toStdString());
    Told out;
    out.endedEarly = told.endedEarly;
    if (told.reportLine == 0) {
        app::prompter().information(parent, q(told.text));
        return out;
    }
    const QString action = QStringLiteral("Open Report at Line %1").arg(told.reportLine);
    // openReportAt is set only when the user accepts the offer; the caller, not this method, opens
    // the report.
    if (app::prompter().offer(parent, q(told.text), action, told.warning)) out.openReportAt = told.reportLine;
    return out;
}

void ResultWindows::refreshReport(TReportViewer* viewer) {
    if (m_results == nullptr || m_results->source == results::ResultsSource::None) return;
    // The current line is taken before any reload so that the viewer can return to the same line
    // number afterwards.
    const int line = viewer->currentLine();
    const QString text = q(m_results->report);
    // Skips the reload when both the text and the title are unchanged, leaving the view exactly
    // where it was.
    if (text == viewer->text() && viewer->windowTitle() == ReportTitle(*m_results)) return;
    viewer->setText(ReportTitle(*m_results), text, m_results->outline.messageLines());
    viewer->showLine(line);
}

TResultSummary* ResultWindows::showSummary() {
    if (QMdiSubWindow* open = openWindow(kSummary)) {
        raise(open);
        return summary();
    }
    auto* window = new TResultSummary;
    window->setResults(m_results.get());
    // A line chosen in the summary opens or raises the report at that line.
    connect(window, &TResultSummary::reportLineRequested, this, [this](int line) { showReport(line); });
    addWindow(window, kSummary);
    return window;
}

TResultsTable* ResultWindows::showTable() {
    if (QMdiSubWindow* open = openWindow(kTable)) {
        raise(open);
        return table();
    }
    auto* window = new TResultsTable;
    window->setResults(m_results.get());
    addWindow(window, kTable);
    return window;
}

TReportViewer* ResultWindows::showReport(int line, const QString& reportFile) {
    const bool haveResults = m_results != nullptr && m_results->source != results::ResultsSource::None;
    // Without results, a given report file is opened as a plain text file; with neither results
    // nor a file, the result is nullptr.
    if (!haveResults) return reportFile.isEmpty() ? nullptr : showTextFile(reportFile);
    // Fetched before the openWindow check; it is only used in the branch where the window is open.
    TReportViewer* viewer = report();
    if (QMdiSubWindow* open = openWindow(kReport)) {
        refreshReport(viewer);
        raise(open);
    } else {
        viewer = new TReportViewer;
        viewer->setText(ReportTitle(*m_results), q(m_results->report), m_results->outline.messageLines());
        addWindow(viewer, kReport);
    }
    // A line of 0 leaves an open viewer where it stands and a new one at its first line.
    if (line > 0) viewer->showLine(line);
    viewer->setFocus();
    return viewer;
}

TReportViewer* ResultWindows::showTextFile(const QString& path, QString* error) {
    // The absolute path lets the same file, reached through different relative paths, reuse one
    // window.
    const QString key = QStringLiteral("file:") + QFileInfo(path).absoluteFilePath();
    if (QMdiSubWindow* open = openWindow(key)) {
        raise(open);
        return qobject_cast<TReportViewer*>(open->widget());
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error != nullptr) *error = file.errorString();
        return nullptr;
    }
    auto* viewer = new TReportViewer;
    // Read as UTF-8 and titled by the file name only; unlike the report, no message lines are
    // passed.
    viewer->setText(QFileInfo(path).fileName(), QString::fromUtf8(file.readAll()));
    addWindow(viewer, key);
    viewer->setFocus();
    return viewer;
}

void ResultWindows::closeAll() {
    // Pointers are copied out first because each close can erase from m_windows through the
    // destroyed handler; the QPointer check skips windows that are already gone.
    std::vector<QPointer<QMdiSubWindow>> open;
    for (const auto& [key, sub] : m_windows) open.push_back(sub);
    for (const QPointer<QMdiSubWindow>& sub : open)
        if (!sub.isNull()) sub->close();
}

} // namespace kelda::resultwindows
