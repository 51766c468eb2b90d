// The curve-table window with its chart, on the project's real curve tables:
// the chart following the rows, the axis formats, the rows taken from real
// text files and from the clipboard, and the window a workspace opens for a
// p-y curve set of a real data file.
#include <QApplication>
#include <QCategoryAxis>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "charts/axis_labels.h"
#include "charts/table_chart_form.h"
#include "kelda/data/program_data.h"
#include "kelda/data/project_tables.h"
#include "screenshot.h"
#include "scripted_prompter.h"
#include "tables/table_windows.h"

using kelda::app::testing::saveScreenshot;
using kelda::app::testing::ScriptedPrompter;
using kelda::charts::FormatAxisNumber;
using kelda::charts::TTableChartForm;
using kelda::data::GridTable;
using kelda::data::ProjectTables;

using Rows = QList<QPointF>;

namespace {

// Takes column 0 as x and column 1 as y of each row, in table order, so comparisons check the
// table itself rather than the sorted chart.
Rows tableRows(const GridTable& table) {
    Rows rows;
    for (int r = 0; r < table.rowCount(); ++r) rows << QPointF(table.asFloat(0, r), table.asFloat(1, r));
    return rows;
}

// Rows are added until there are enough, then trimmed from the end, so the count comes out exact
// whether addRows adds one row or several. Each row's two values are then written.
void setRows(GridTable& table, const Rows& rows) {
    while (table.rowCount() < rows.size()) table.addRows();
    while (table.rowCount() > rows.size()) table.deleteRows(table.rowCount() - 1);
    for (int r = 0; r < rows.size(); ++r) {
        table.setFloat(0, r, rows[r].x());
        table.setFloat(1, r, rows[r].y());
    }
}

// Always writes curve.txt in the given folder, replacing any earlier one, and returns its path. A
// failed open ends the whole run through qFatal.
QString writeFile(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("curve.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    file.write(text);
    return path;
}

// The texts of the axis's category labels, which carry the tick texts the chart shows.
QStringList axisLabels(QCategoryAxis* axis) {
    return axis->categoriesLabels();
}

} // namespace

class TableChartFormTest : public QObject {
    Q_OBJECT

private slots:
    // Every test starts from fresh tables reset to their initial contents and a fresh prompter, so
    // rows set by one test do not carry over.
    void init() {
        m_tables = std::make_unique<ProjectTables>();
        m_tables->reset();
        m_prompter = std::make_unique<ScriptedPrompter>();
    }
    void cleanup() {
        m_prompter.reset();
        m_tables.reset();
    }

    // "#,##0.###" groups thousands with commas and keeps up to three decimals. "#.0##E-0" gives
    // one leading digit, one to three decimals and an exponent that carries a sign only when
    // negative.
    void axisNumberFormats_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        const QString plain = QStringLiteral("#,##0.###");
        const QString sci = QStringLiteral("#.0##E-0");
        QTest::newRow("zero") << 0.0 << plain << "0";
        QTest::newRow("grouped thousands") << 1234567.5 << plain << "1,234,567.5";
        QTest::newRow("three decimals at most") << 0.12345 << plain << "0.123";
        QTest::newRow("negative") << -2500.25 << plain << "-2,500.25";
        // -0.0001 rounds to zero at three decimals, and the text must carry no minus sign.
        QTest::newRow("tiny negative is 0, not -0") << -0.0001 << plain << "0";
        QTest::newRow("scientific") << 250000.0 << sci << "2.5E5";
        QTest::newRow("scientific keeps one decimal") << 300000.0 << sci << "3.0E5";
        QTest::newRow("scientific, three decimals") << 1234567.0 << sci << "1.235E6";
        QTest::newRow("scientific, small") << 0.0005 << sci << "5.0E-4";
        // 99999.9 is 9.99999E4, which rounds at three decimals to 10.000, so the mantissa carries
        // to 1.0 and the exponent to 5.
        QTest::newRow("scientific, rounding carries") << 99999.9 << sci << "1.0E5";
        QTest::newRow("scientific, negative") << -0.00025 << sci << "-2.5E-4";
        QTest::newRow("scientific zero") << 0.0 << sci << "0.0E0";
    }
    void axisNumberFormats() {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(FormatAxisNumber(value, format.toStdString()), text);
    }

    void ticksCoverTheRange_data() {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("p-y range") << -1.5 << 2.0;
        QTest::newRow("one point") << 120.0 << 120.0;
        QTest::newRow("all zero") << 0.0 << 0.0;
        QTest::newRow("large") << 0.0 << 250000.0;
        QTest::newRow("tiny") << 0.0001 << 0.0009;
    }
    // NiceTicks must enclose the range and give a span of nonzero width, even for one point or all
    // zeros. It must give 3 to 12 values, start exactly at the minimum, and end at the maximum to
    // within qFuzzyCompare.
    void ticksCoverTheRange() {
        QFETCH(double, low);
        QFETCH(double, high);
        const kelda::charts::AxisTicks ticks = kelda::charts::NiceTicks(low, high);
        QVERIFY(ticks.minimum <= low && ticks.maximum >= high);
        QVERIFY(ticks.maximum > ticks.minimum);
        QVERIFY(ticks.values.size() >= 3 && ticks.values.size() <= 12);
        QCOMPARE(ticks.values.front(), ticks.minimum);
        QVERIFY(qFuzzyCompare(ticks.values.back(), ticks.maximum));
    }

    void windowTextsAndParts() {
        // pyCurve2 gives the p-y titles with inch and pound units, and rows2 below gives the
        // bending moment title, so the titles follow the table given.
        TTableChartForm form(m_tables->pyCurve2);
        QVERIFY(form.chartView() != nullptr);
        QCOMPARE(form.browseButton()->text(), QStringLiteral("Browse"));
        QCOMPARE(form.viewEditButton()->text(), QStringLiteral("View/Edit File"));
        QCOMPARE(form.readFileButton()->text(), QStringLiteral("Read values from File"));
        QCOMPARE(form.pasteButton()->text(), QStringLiteral("Paste values from  Clipboard (text)"));
        QVERIFY(form.okButton() == nullptr); // OK and Cancel are off in every curve table
        QCOMPARE(form.series()->pen().color(), QColor(Qt::red));
        QCOMPARE(form.series()->pen().width(), 2);
        QCOMPARE(form.xAxis()->titleText(), QStringLiteral("Lateral Deflection, y (*) (in)"));
        QCOMPARE(form.yAxis()->titleText(), QStringLiteral("Soil Resistance, p (lbs/in)"));
        QVERIFY(!form.xAxis()->isReverse() && !form.yAxis()->isReverse());
        // The file buttons need a file that exists.
        QVERIFY(!form.viewEditButton()->isEnabled());
        QVERIFY(!form.readFileButton()->isEnabled());
        QTemporaryDir dir;
        form.fileNameEdit()->setText(writeFile(dir, "1 2\n"));
        QVERIFY(form.viewEditButton()->isEnabled());
        QVERIFY(form.readFileButton()->isEnabled());
        form.fileNameEdit()->setText(dir.filePath(QStringLiteral("missing.txt")));
        QVERIFY(!form.readFileButton()->isEnabled());

        TTableChartForm moment(m_tables->rows2);
        QCOMPARE(moment.xAxis()->titleText(), QStringLiteral("Bending moment (lbs-in)"));
    }

    // The chart draws the rows in increasing x and follows every change of
    // the table: a typed entry, a row added or deleted.
    void chartFollowsTheTable() {
        GridTable& table = m_tables->pyCurve2;
        // Rows are given out of x order. The chart lists them sorted by x, while the table keeps
        // its own order.
        setRows(table, {{1.0, -50.0}, {-1.0, 50.0}, {0.0, 0.0}});
        TTableChartForm form(table);
        QCOMPARE(form.series()->points(), (Rows{{-1.0, 50.0}, {0.0, 0.0}, {1.0, -50.0}}));

        // A value typed into the grid and committed with Enter.
        QTableView* grid = form.grid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(2, 1));
        // Key 7 on the grid opens the editor holding "7". Then 5 makes "75", and Return commits it
        // to column 1 of row 2, the (0, 0) row, which then draws as (0, 75).
        QTest::keyClick(grid, Qt::Key_7);
        auto* editor = grid->findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        QTest::keyClick(editor, Qt::Key_5);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(table.asFloat(1, 2), 75.0);
        QCOMPARE(form.series()->points(), (Rows{{-1.0, 50.0}, {0.0, 75.0}, {1.0, -50.0}}));

        // The added row makes four points. Deleting row 0, the (1, -50) row, leaves the added row,
        // drawn as (0, 0) after (0, 75).
        form.addRowButton()->click();
        QCOMPARE(form.series()->count(), 4);
        grid->setCurrentIndex(grid->model()->index(0, 0));
        form.deleteRowButton()->click();
        // Rows of equal x keep their order in the table.
        QCOMPARE(form.series()->points(), (Rows{{-1.0, 50.0}, {0.0, 75.0}, {0.0, 0.0}}));
    }

    void axisFormatSwitches_data() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("xFormat");
        QTest::addColumn<QString>("yFormat");
        QTest::addColumn<QString>("yLabel");
        QTest::newRow("ordinary curve") << Rows{{-1, 300}, {1, -300}} << "#,##0.###"
                                        << "#,##0.###"
                                        << "-200";
        QTest::newRow("250000 on the p axis") << Rows{{0, 0}, {1, 250000}} << "#,##0.###"
                                              << "#.0##E-0"
                                              << "2.5E5";
        QTest::newRow("both tiny") << Rows{{0.0001, 0.0002}, {0.0005, 0.0008}} << "#.0##E-0"
                                   << "#.0##E-0"
                                   << "8.0E-4";
        QTest::newRow("all zero stays plain") << Rows{{0, 0}, {0, 0}} << "#,##0.###"
                                              << "#,##0.###"
                                              << "0";
    }
    // The form opens on a plain two-point table before the rows are replaced, so the format switch
    // is checked on a window already drawn. For ±300 the plain format gives a -200 tick. 250000 on
    // y switches only that axis to scientific, shown as 2.5E5, and all zeros stay plain.
    void axisFormatSwitches() {
        QFETCH(Rows, rows);
        QFETCH(QString, xFormat);
        QFETCH(QString, yFormat);
        QFETCH(QString, yLabel);
        setRows(m_tables->pyCurve2, {{0, 0}, {1, 1}});
        TTableChartForm form(m_tables->pyCurve2);
        setRows(m_tables->pyCurve2, rows); // the open window redraws
        QCOMPARE(form.xAxisFormat(), xFormat);
        QCOMPARE(form.yAxisFormat(), yFormat);
        QVERIFY2(axisLabels(form.yAxis()).contains(yLabel), qPrintable(axisLabels(form.yAxis()).join(' ')));
    }

    void readValuesFromFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Rows>("before");
        QTest::addColumn<Rows>("after");
        const Rows four{{9, 9}, {8, 8}, {7, 7}, {6, 6}};
        // "0 0", "0.5, 120" (comma accepted) and "2 300" are read. "text" and "1.0 200 7", which
        // has three numbers, are skipped, so three rows replace the four.
        QTest::newRow("five lines: text and three numbers skipped, fourth row deleted")
            << QByteArray("0 0\n0.5, 120\ntext\n1.0 200 7\n2 300\n") << four
            << Rows{{0, 0}, {0.5, 120}, {2, 300}};
        QTest::newRow("one valid line") << QByteArray("4 5") << four << Rows{{4, 5}};
        QTest::newRow("CR LF lines, last one unterminated")
            << QByteArray("1\t2\r\n3 4\r\n5 6") << Rows{{0, 0}, {0, 0}} << Rows{{1, 2}, {3, 4}, {5, 6}};
        // A file with no line of exactly two numbers leaves all four rows as they were.
        QTest::newRow("no valid line leaves the table") << QByteArray("a b\n1\n") << four << four;
        QByteArray twenty;
        Rows seventeen;
        // Twenty lines of i and 10 i. Only the first 17 are kept, the row limit of this table.
        for (int i = 1; i <= 20; ++i) {
            twenty += QByteArray::number(i) + " " + QByteArray::number(10 * i) + "\n";
            if (i <= 17) seventeen << QPointF(i, 10 * i);
        }
        QTest::newRow("20 lines fill the 17 rows allowed") << twenty << Rows{{0, 0}, {0, 0}} << seventeen;
    }
    void readValuesFromFile() {
        QFETCH(QByteArray, file);
        QFETCH(Rows, before);
        QFETCH(Rows, after);
        GridTable& table = m_tables->pyCurve2;
        setRows(table, before);
        TTableChartForm form(table);
        QTemporaryDir dir;
        form.fileNameEdit()->setText(writeFile(dir, file));
        form.readFileButton()->click();
        QCOMPARE(tableRows(table), after);
        // The grid and the chart must follow the new rows, and a good read shows no message.
        QCOMPARE(form.grid()->model()->rowCount(), after.size());
        QCOMPARE(form.series()->count(), static_cast<int>(after.size()));
        QVERIFY(m_prompter->informations.isEmpty());
    }

    // The file is removed after its name is typed, which would disable the Read button (see
    // windowTextsAndParts). The read is therefore called directly to reach the failure path. That
    // path must show one message naming the path and leave the rows as they were.
    void unreadableFileChangesNothing() {
        GridTable& table = m_tables->pyCurve2;
        setRows(table, {{1, 2}, {3, 4}});
        TTableChartForm form(table);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "5 6\n");
        form.fileNameEdit()->setText(path);
        QFile::remove(path); // gone between Browse and Read
        form.readValuesFromFile();
        QCOMPARE(m_prompter->informations.size(), 1);
        QVERIFY(m_prompter->informations.front().contains(path));
        QCOMPARE(tableRows(table), (Rows{{1, 2}, {3, 4}}));
    }

    void pasteFromClipboard_data() {
        QTest::addColumn<QString>("text"); // "<none>": no text on the clipboard
        QTest::addColumn<Rows>("after");
        QTest::addColumn<QStringList>("messages");
        // Only lines ended by a line break are used: "3 4" has none, so one row results. When
        // every line is ended, the read lines replace both old rows.
        QTest::newRow("last line without a break is not used")
            << "1 2\r\n3 4" << Rows{{1, 2}} << QStringList{};
        QTest::newRow("every line ended") << "1 2\r\n3 4\r\n" << Rows{{1, 2}, {3, 4}} << QStringList{};
        QTest::newRow("no text") << "<none>" << Rows{{9, 9}, {8, 8}}
                                 << QStringList{QStringLiteral("There is no text on the Clipboard")};
    }
    void pasteFromClipboard() {
        QFETCH(QString, text);
        QFETCH(Rows, after);
        QFETCH(QStringList, messages);
        GridTable& table = m_tables->pyCurve2;
        setRows(table, {{9, 9}, {8, 8}});
        TTableChartForm form(table);
        if (text == QStringLiteral("<none>")) {
            // The clipboard takes ownership of the QMimeData passed to setMimeData.
            auto* data = new QMimeData;
            data->setData(QStringLiteral("application/octet-stream"), "\x01\x02");
            QApplication::clipboard()->setMimeData(data);
        } else {
            QApplication::clipboard()->setText(text);
        }
        form.pasteButton()->click();
        QCOMPARE(tableRows(table), after);
        QCOMPARE(m_prompter->informations, messages);
    }

    // The p-y sets of a real data file: the set table opens in the plain
    // window, each curve of it in the chart window (one per curve).
    void workspaceOpensCurvesInTheChartWindow() {
        // The cantilever example, read in the 2013 format, carries five p-y curve sets.
        kelda::data::TProgramData project;
        QVERIFY(project.ReadDataFile(KELDA_SOURCE_DIR "/examples/cantilever.kl4d",
                                     kelda::data::DataFormat::Format2013));
        ProjectTables& t = project.Tables();
        QCOMPARE(t.pyCurves2.rowCount(), 5);

        QMainWindow window;
        auto* area = new QMdiArea(&window);
        window.setCentralWidget(area);
        // The window is shown at a fixed size so the sub-windows have real geometry for placing
        // and for screenshots.
        window.resize(1100, 800);
        window.show();
        kelda::tables::TableWindows windows(area);
        // MakeTableForm gives every table a chart form, but the set table's form must have no
        // chart view while a curve's form has one.
        windows.setFormFactory(kelda::charts::MakeTableForm);
        kelda::tables::TTableForm* sets = windows.edit(t.pyCurves2);
        QVERIFY(sets != nullptr);
        QVERIFY(qobject_cast<TTableChartForm*>(sets)->chartView() == nullptr); // the set table has no chart
        // asTable(1, 2) gives the curve held in that cell of the set table, column then row as in
        // asFloat. The curve needs at least two rows to draw.
        GridTable* curve = t.pyCurves2.asTable(1, 2);
        QVERIFY(curve != nullptr);
        QVERIFY(curve->rowCount() >= 2);
        // Emitting the request acts as the user opening the curve from the set window, and
        // windows.find then gives the window that request opened.
        emit sets->subTableRequested(curve);
        auto* form = qobject_cast<TTableChartForm*>(windows.find(*curve));
        QVERIFY(form != nullptr);
        QVERIFY(form->chartView() != nullptr);
        QCOMPARE(form->series()->count(), curve->rowCount());
        QCOMPARE(form->windowTitle(), QString::fromStdString(curve->title()));
        // A second edit of the same curve returns its open window instead of making another.
        QCOMPARE(windows.edit(*curve), form); // one window per curve

        // The curve window is placed top left and the set window 10 pixels to its right, so both
        // show in the workspace screenshot.
        QMdiSubWindow* sub = area->activeSubWindow();
        sub->move(0, 0);
        if (auto* setsWindow = qobject_cast<QMdiSubWindow*>(sets->parentWidget()))
            setsWindow->move(sub->frameGeometry().right() + 10, 0);
        saveScreenshot(sub, QStringLiteral("curve_table_chart"));
        saveScreenshot(&window, QStringLiteral("curve_table_workspace"));
    }

private:
    // Tables the forms edit, replaced in init for each test.
    std::unique_ptr<ProjectTables> m_tables;
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

// QTEST_MAIN builds the application that the widgets and the clipboard need. The moc include
// serves the Q_OBJECT class declared in this file.
QTEST_MAIN(TableChartFormTest)
#include "table_chart_form_test.moc"
