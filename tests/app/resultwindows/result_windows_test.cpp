// What Run Analysis tells, and the result windows it leads to: the result
// summary, the results table with its CSV, and the report viewer with find
// and the jump to the messages — through the main window, the real engine
// library and, for the CSV, the real `kelda run --csv`.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "kelda/results/result_text.h"
#include "main_form_fixture.h"
#include "resultwindows/report_viewer.h"
#include "resultwindows/result_summary.h"
#include "resultwindows/result_windows.h"
#include "resultwindows/results_table.h"
#include "screenshot.h"
#include "widgets/prompter.h"

using kelda::app::CommandId;
using kelda::app::Prompter;
using kelda::app::TMainForm;
using kelda::app::testing::saveScreenshot;
using kelda::app::testing::ScriptedPrompter;
using kelda::resultwindows::TReportViewer;
using kelda::resultwindows::TResultsTable;
using kelda::resultwindows::TResultSummary;

namespace {

// Reads a whole file as bytes; a file that cannot be opened gives an empty array, so a comparison
// against it fails as a content mismatch rather than here.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate lets an edited text replace the file completely, even when it is shorter than before. A
// failed open is recorded by QVERIFY, which returns only from this helper, so the calling test
// goes on.
void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QString reportLine(const QString& reportPath, int line) {
    const QList<QByteArray> lines = contents(reportPath).split('\n');
    return line >= 1 && line <= lines.size() ? QString::fromLatin1(lines.at(line - 1)) : QString();
}

} // namespace

// Before each slot, init starts a main window in a fresh temporary folder with a scripted
// prompter. The prompter records each prompt in `shown` as "kind: text | extra" and answers from
// the answer lists a test queues. The tests talk to the window through its actions and
// `resultWindows()`.
class ResultWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { kelda::app::testing::StartMainForm(m_dir, m_prompter, m_form); }
    // The window goes first, then the prompter it was started with, and the folder holding the
    // opened files goes last, so nothing the window was given is destroyed before it.
    void cleanup() {
        m_form.reset();
        m_prompter.reset();
        m_dir.reset();
    }

    // ---- Run Analysis tells the outcome

    void anErrorStopOffersTheReportAtItsLine() {
        // The bad data file is copied into the per-test folder, so the run's report (.kl4o) is
        // written beside it.
        const QString path = m_dir->filePath(QStringLiteral("order.kl4d"));
        QVERIFY(QFile::copy(QStringLiteral(KELDA_TEST_DATA_DIR "/bad/stations-not-in-order.kl4d"), path));
        // QFile::copy keeps the source's permissions; owner read and write let the program work on
        // the copy even if the test data is read-only.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        // Cleared after opening, so the count below holds only this run's two prompts: the
        // model-check confirmation and the error offer.
        m_prompter->shown.clear();
        // The model check finds the restraints out of order: run it anyway.
        m_prompter->confirmAnswers = {Prompter::Answer::Yes};
        // Taking the offer is what opens the report viewer checked below.
        m_prompter->offerAnswers = {true};
        m_form->action(CommandId::RunAnalysis)->trigger();
        const QString report = m_dir->filePath(QStringLiteral("order.kl4o"));
        int line = 0;
        // Looks for the exact report line, with its five leading spaces, in the first 199 lines;
        // the loop stops at the first match, and that line number must appear in the offer, the
        // viewer and the summary.
        for (int n = 1; line == 0 && n < 200; ++n)
            if (reportLine(report, n) == QStringLiteral("     ERROR STOP -- STATIONS NOT IN ORDER")) line = n;
        QVERIFY(line > 0);
        QCOMPARE(m_prompter->shown.size(), 2);
        // The message parts are joined by "\r\r", and the text after " | " is the offer's button
        // label; both carry the line found above.
        QCOMPARE(m_prompter->shown.last(), QStringLiteral("offer: The analysis stopped at an error in the data:\r\r"
                                                          "ERROR STOP -- STATIONS NOT IN ORDER\r\r(report line %1) | "
                                                          "Open Report at Line %1")
                                               .arg(line));
        // The offer taken: the report inside the program, at that line.
        TReportViewer* viewer = m_form->resultWindows().report();
        QVERIFY(viewer != nullptr);
        QCOMPARE(viewer->currentLine(), line);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Report - order.kl4o"));
        // messageLines holds the lines that next/previous message move between; an error stop
        // gives only the error line.
        QCOMPARE(viewer->messageLines(), std::vector<int>{line});
        // The summary says the same.
        TResultSummary* summary = m_form->resultWindows().showSummary();
        // cellText takes a row heading and a column; column 0 is the single problem of this file.
        QCOMPARE(summary->cellText(QStringLiteral("Ending"), 0), QStringLiteral("Error stop"));
        QCOMPARE(summary->cellText(QStringLiteral("Messages"), 0),
                 QStringLiteral("Line %1: ERROR STOP -- STATIONS NOT IN ORDER").arg(line));
    }

    void warningsAreToldWithTheirLines() {
        const QString path = kelda::app::testing::CopyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        QByteArray text = contents(path);
        // Changes the second figure on one data line from 0.5 to 0.001, which makes the run warn
        // that the allowable deflection is exceeded.
        text.replace("48 0.25\t0.5\t1E-5\t6", "48 0.25\t0.001\t1E-5\t6");
        writeFile(path, text);
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_prompter->shown.clear();
        // Called directly rather than through the action; no offer answer is queued, and the check
        // below expects that no viewer was opened.
        m_form->runAnalysis();
        QCOMPARE(m_prompter->shown.size(), 1);
        const QString told = m_prompter->shown.front();
        QVERIFY2(told.startsWith(
                     QStringLiteral("offer: Computations are completed with warnings:\r\rResults, report "
                                    "line ")),
                 qPrintable(told));
        QVERIFY(told.contains(QStringLiteral(": MAX ALLOWABLE DEFLECTION EXCEEDED AT ")));
        QVERIFY(told.contains(QStringLiteral("\r\rproblem 1: ")));
        // OK chosen: no viewer.
        QVERIFY(m_form->resultWindows().report() == nullptr);
        // A run that ends with warnings still loads the graphs' data.
        QVERIFY(m_form->plotDataLoaded());
    }

    // ---- the result summary

    void summaryOfAStagedRunShowsEachStage() {
        const QString path = kelda::app::testing::CopyExample(*m_dir, QStringLiteral("three-stages.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_form->runAnalysis();
        m_form->action(CommandId::ResultSummary)->trigger();
        TResultSummary* summary = m_form->resultWindows().summary();
        QVERIFY(summary != nullptr);
        // One column per stage, so three stages give three columns, and the last is headed "Stage
        // 3".
        QCOMPARE(summary->table()->columnCount(), 3);
        QCOMPARE(summary->table()->horizontalHeaderItem(2)->text(), QStringLiteral("Stage 3"));
        // The largest moment of each stage as `kelda run` prints it.
        const QString told = m_prompter->informations.last();
        for (int stage = 0; stage < 3; ++stage) {
            const QString moment = summary->cellText(QStringLiteral("Largest moment"), stage);
            const QString figure = moment.section(QLatin1Char(' '), 0, 1);
            QVERIFY2(told.contains(QStringLiteral("problem %1: ").arg(stage + 1)) &&
                         told.contains(QStringLiteral("largest moment ") + figure),
                     qPrintable(moment + QStringLiteral(" / ") + told));
            QCOMPARE(summary->cellText(QStringLiteral("Ending"), stage), QStringLiteral("Completed"));
        }
        QVERIFY(summary->banner()->text().startsWith(QStringLiteral("Results of three-stages.kl4d")));
        // Sized to its contents before capture, so the screenshot shows the whole table.
        summary->parentWidget()->adjustSize();
        saveScreenshot(summary->parentWidget(), QStringLiteral("result-summary"));
    }

    void filesOfAnEarlierStateOfTheDataAreMarked() {
        const QString path =
            kelda::app::testing::CopyExample(*m_dir, QStringLiteral("anchored-tie-back.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_form->runAnalysis();
        // The data changed and saved, not analysed; opened again.
        m_form->project().FreeHeight *= 0.9;
        m_form->project().SetModified(true);
        QVERIFY(m_form->fileSave());
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        TResultSummary* summary = m_form->resultWindows().showSummary();
        QVERIFY2(summary->banner()->text().contains(QStringLiteral("written from an earlier state of")),
                 qPrintable(summary->banner()->text()));
        QVERIFY(!summary->cellText(QStringLiteral("Largest moment"), 0).isEmpty());
        TResultsTable* table = m_form->resultWindows().showTable();
        // For results of an earlier state, the summary still shows its figures under a marked
        // banner, but the table shows no rows and offers no export.
        QCOMPARE(table->model()->rowCount(), 0);
        QVERIFY(!table->exportButton()->isEnabled());
    }

    // ---- the results table

    void exportedCsvIsWhatKeldaRunWrites() {
        const QString path = kelda::app::testing::CopyExample(*m_dir, QStringLiteral("short-long-term.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_form->runAnalysis();
        m_form->action(CommandId::ResultsTable)->trigger();
        TResultsTable* table = m_form->resultWindows().table();
        QVERIFY(table != nullptr);
        // Two problems (short and long term); index 1 picks the second, whose name appears in the
        // suggested CSV file name.
        QCOMPARE(table->problemChoice()->count(), 2);
        table->problemChoice()->setCurrentIndex(1);
        const QString exported = m_dir->filePath(QStringLiteral("exported.csv"));
        // The save dialog is answered with a different path, and the prompt below must still show
        // the suggested name in the data folder.
        m_prompter->saveAnswers = {exported};
        table->exportButton()->click();
        QVERIFY(m_prompter->shown.last().startsWith(
            QStringLiteral("save: Export CSV | ") +
            m_dir->filePath(QStringLiteral("short-long-term_long-term.csv"))));
        const QString csvDir = m_dir->filePath(QStringLiteral("csv"));
        // The command-line run writes its report to "out" and its CSVs to "csv". The export must
        // match its long-term file byte for byte, and a run that does not finish within 30 s
        // fails.
        QProcess kelda;
        kelda.start(QStringLiteral(KELDA_CLI),
                    {QStringLiteral("run"), QStringLiteral("-q"), path, QStringLiteral("-o"),
                     m_dir->filePath(QStringLiteral("out")), QStringLiteral("--csv"), csvDir});
        QVERIFY(kelda.waitForFinished(30000));
        QCOMPARE(kelda.exitCode(), 0);
        const QByteArray expected = contents(csvDir + QStringLiteral("/short-long-term_long-term.csv"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(contents(exported), expected);
        table->parentWidget()->adjustSize();
        saveScreenshot(table->parentWidget(), QStringLiteral("results-table"));
    }

    void sortingAndCopyingABlock() {
        const QString path = kelda::app::testing::CopyExample(*m_dir, QStringLiteral("cantilever.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_form->runAnalysis();
        TResultsTable* table = m_form->resultWindows().showTable();
        QTableView* view = table->view();
        // 49 rows for this example; column 4 is the moment, in the units of the data.
        QCOMPARE(view->model()->rowCount(), 49);
        QCOMPARE(view->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Moment (kN-m)"));
        // Sorted by moment, largest first: the row of the largest moment leads.
        view->sortByColumn(4, Qt::DescendingOrder);
        // After sorting on moment, largest first, column 1 of the top row holds 7.25.
        QCOMPARE(view->model()->index(0, 1).data().toString(), QStringLiteral("7.25"));
        // The figure `kelda run` prints for it: largest moment 359.7 kN-m at 7.25 m.
        QCOMPARE(QString::number(view->model()->index(0, 4).data(Qt::UserRole).toDouble(), 'g', 4),
                 QStringLiteral("359.7"));
        // Two cells of two rows: tab-separated, at full precision.
        view->selectionModel()->select(QItemSelection(view->model()->index(0, 1), view->model()->index(1, 2)),
                                       QItemSelectionModel::Select);
        const QStringList rows = table->selectionText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].section(QLatin1Char('\t'), 0, 0), QStringLiteral("7.25"));
        const double deflection = rows[0].section(QLatin1Char('\t'), 1, 1).toDouble();
        // The copied text is the shortest text that reads back as the same double, and it is
        // longer than 8 characters, so it is not the rounded display text.
        QCOMPARE(rows[0].section(QLatin1Char('\t'), 1, 1),
                 QString::fromStdString(kelda::results::ShortestNumber(deflection)));
        QVERIFY2(rows[0].section(QLatin1Char('\t'), 1, 1).size() > 8, "more digits than shown");
        // A whole column comes with its heading.
        view->clearSelection();
        view->selectColumn(0);
        const QString column = table->selectionText();
        QVERIFY(column.startsWith(QStringLiteral("Station\n")));
        // 50 line breaks: the heading plus 49 rows, each ending in '\n'.
        QCOMPARE(column.count(QLatin1Char('\n')), 50);
        table->copySelection();
        QCOMPARE(QApplication::clipboard()->text(), column);
    }

    // ---- the report viewer

    void viewerFindsTextAndMovesBetweenMessages() {
        TReportViewer viewer;
        QString text;
        for (int n = 1; n <= 300; ++n) text += QStringLiteral("line %1 of the report\r\n").arg(n);
        text.replace(QStringLiteral("line 120 of"), QStringLiteral("line 120 SOLUTION NOT CLOSED of"));
        viewer.setText(QStringLiteral("Report - wall.kl4o"), text, {120, 250});
        // 301 because the empty text after the last line break counts as a line.
        QCOMPARE(viewer.lineCount(), 301);
        QCOMPARE(viewer.currentLine(), 1);
        // Find ignores case and goes round at the end.
        QVERIFY(viewer.find(QStringLiteral("solution not")));
        QCOMPARE(viewer.currentLine(), 120);
        QVERIFY(viewer.find(QStringLiteral("solution not")));
        QCOMPARE(viewer.currentLine(), 120);
        QVERIFY(viewer.find(QStringLiteral("line 2 of"), true));
        QCOMPARE(viewer.currentLine(), 2);
        QVERIFY(!viewer.find(QStringLiteral("absent words")));
        QVERIFY(viewer.statusLabel()->text().contains(QStringLiteral("\"absent words\" was not found")));
        // Messages: next from line 2 is 120, then 250, then round to 120.
        QVERIFY(viewer.nextMessage());
        QCOMPARE(viewer.currentLine(), 120);
        QVERIFY(viewer.nextMessage());
        QCOMPARE(viewer.currentLine(), 250);
        QVERIFY(viewer.nextMessage());
        QCOMPARE(viewer.currentLine(), 120);
        // From 120, previous wraps back to the last message line, 250.
        QVERIFY(viewer.previousMessage());
        QCOMPARE(viewer.currentLine(), 250);
        // The keys: Ctrl+F to the find field, Return finds, F8 the next message.
        viewer.resize(800, 500);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.showLine(1);
        viewer.textView()->setFocus();
        QTest::keyClick(viewer.textView(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(viewer.findField()->hasFocus());
        QTest::keyClicks(viewer.findField(), QStringLiteral("line 77 "));
        QTest::keyClick(viewer.findField(), Qt::Key_Return);
        QCOMPARE(viewer.currentLine(), 77);
        // F8 works while the find field has focus and goes from 77 to the next message line, 120.
        QTest::keyClick(viewer.findField(), Qt::Key_F8);
        QCOMPARE(viewer.currentLine(), 120);
        QVERIFY(viewer.textView()->isReadOnly());
    }

    // Both an empty setting and a program that cannot start must open the report inside the
    // program, without any prompt.
    void editOutputTextFallsBackToTheViewer_data() {
        QTest::addColumn<QString>("editor");
        QTest::newRow("no editor set") << QString();
        QTest::newRow("an editor that cannot be started") << QStringLiteral("no-such-editor-program");
    }
    void editOutputTextFallsBackToTheViewer() {
        QFETCH(QString, editor);
        {
            // The inner block ends before startUp, so the QSettings object is destroyed and its
            // value written before the window reads it.
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Varnik"),
                               QStringLiteral("KELDA"));
            settings.setValue(QStringLiteral("2013.4.8/Word Processor"), editor);
        }
        m_form->startUp(); // reads the settings
        const QString path =
            kelda::app::testing::CopyExample(*m_dir, QStringLiteral("anchored-tie-back.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_form->runAnalysis();
        m_prompter->shown.clear();
        m_form->action(CommandId::EditOutputText)->trigger();
        TReportViewer* viewer = m_form->resultWindows().report();
        QVERIFY(viewer != nullptr);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Report - anchored-tie-back.kl4o"));
        QCOMPARE(viewer->text().toUtf8(),
                 contents(m_dir->filePath(QStringLiteral("anchored-tie-back.kl4o"))));
        // The fallback to the viewer tells the user nothing, so no prompt was recorded.
        QVERIFY2(m_prompter->shown.isEmpty(), qPrintable(m_prompter->shown.join(QLatin1Char('\n'))));
        // The notes file in a viewer of its own.
        m_form->action(CommandId::EditNotesText)->trigger();
        // The notes file opens in its own sub-window, titled by its bare file name.
        QCOMPARE(m_form->mdiArea()->activeSubWindow()->windowTitle(),
                 QStringLiteral("anchored-tie-back.kl4r"));
    }

    void screenshotsOfTheOutcomeBoxes() {
        const QString path = kelda::app::testing::CopyExample(*m_dir, QStringLiteral("three-stages.kl4d"));
        QVERIFY(m_form->openByName(path, kelda::data::DataFormat::Format2013));
        m_form->runAnalysis();
        // The box is rebuilt from the last information text, only to be captured; the unique_ptr
        // deletes it when the slot ends.
        std::unique_ptr<QMessageBox> completed(
            kelda::app::MakeInformationBox(m_form.get(), m_prompter->informations.last()));
        completed->show();
        saveScreenshot(completed.get(), QStringLiteral("run-outcome-completed"));
        std::unique_ptr<QMessageBox> error(kelda::app::MakeOfferBox(
            m_form.get(),
            QStringLiteral("The analysis stopped at an error in the data:\r\rERROR -- DATA FILE LINE 3: THE "
                           "INCREMENT LENGTH MUST BE POSITIVE\r\r(report line 12)"),
            QStringLiteral("Open Report at Line 12"), true));
        error->show();
        saveScreenshot(error.get(), QStringLiteral("run-outcome-error"));
        m_form->resize(1280, 800);
        m_form->show();
        TReportViewer* viewer = m_form->resultWindows().showReport(200);
        viewer->parentWidget()->adjustSize();
        QTest::qWait(20);
        saveScreenshot(viewer->parentWidget(), QStringLiteral("report-viewer"));
    }

private:
    // Created in init and reset in cleanup, so each test gets an empty folder of its own.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TMainForm> m_form;
};

QTEST_MAIN(ResultWindowsTest)
#include "result_windows_test.moc"
