// The graph window on real graph components: the Plot menu's rules and states,
// the legend (rows, double-click, drag), the mouse read-out, the rubber-band
// zoom and the right-click zoom-out by simulated mouse gestures, the line
// dialogs, saving pictures and printing to PDF, and windows in a workspace
// keeping the curve states when closed and reopened. Screenshots of the
// graphs of real analyses and of the dialogs are written for a person to look at.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "graphs/graph_windows.h"
#include "graphs/line_dialogs.h"
#include "graphs/plot_form.h"
#include "graphs/plot_menu.h"
#include "kelda/data/program_data.h"
#include "kelda/results/plot_loading.h"
#include "screenshot.h"
#include "scripted_prompter.h"
#include "widgets/data_edit.h"

using kelda::app::testing::saveScreenshot;
using kelda::app::testing::ScriptedPrompter;
using namespace kelda::graphs;
using kelda::results::LineList;
using kelda::results::TGraphPlot;

namespace {

// A graph of `count` straight curves over x 0 ... 100 and depth 0 ... 100.
void fillLines(TGraphPlot& graph, int count, int points = 11) {
    // The loop below indexes Points[0 ... points-1] on each curve of the Lines list, so it relies
    // on these two calls sizing every curve to `points` entries.
    graph.SetLineCount(LineList::Lines, count);
    graph.SetPointCount(LineList::Lines, points);
    for (int c = 0; c < count; ++c)
        for (int p = 0; p < points; ++p) {
            auto& point = graph.Line(LineList::Lines, c).Points[static_cast<size_t>(p)];
            // Depth runs evenly from 0 to 100. With the default 11 points, p = 3 gives 100 * 3 /
            // 10 = 30. `points` must be at least 2, or the divisor is zero.
            point.Y = 100.0 * p / (points - 1);
            // Curve c has slope (c + 1) / count, so only the last curve reaches x = 100. With
            // count 3, curve 0 at depth 60 has x = 60 * 1 / 3 = 20, and curve 2 at the same depth
            // has x = 60.
            point.X = point.Y * (c + 1) / count;
        }
}

// Runs every modal dialog of a graph window through `answer` while installed.
class ScriptedDialogs {
public:
    // While installed, the runner adds each dialog's window title to `shown` and then hands the
    // dialog to `answer`. Whatever `answer` returns becomes the dialog's result, so a test both
    // drives the widgets and decides Accepted or Rejected.
    explicit ScriptedDialogs(std::function<int(QDialog&)> answer) {
        // The value returned here goes back to setDialogRunner in the destructor. The effect of a
        // ScriptedDialogs therefore ends with its scope, and nested scopes unwind in reverse
        // order.
        m_previous = setDialogRunner([this, answer](QDialog& dialog) {
            // The lambda captures `this`. The object must stay where it is while installed, and
            // the destructor removes the lambda before `shown` is destroyed.
            shown << dialog.windowTitle();
            return answer(dialog);
        });
    }
    ~ScriptedDialogs() { setDialogRunner(m_previous); }
    // Titles in the order the dialogs ran, for example {"Active Curves"} after one double-click on
    // the summary row.
    QStringList shown;

private:
    DialogRunner m_previous;
};

// The legend list where the layout puts it: in a free corner of the plot.
bool legendWhereTheLayoutPutsIt(const TPlotForm& form) {
    // Three conditions must all hold: the layout reserves a legend, the list sits exactly on the
    // layout's rectangle, and QRect::contains(QRect) finds that rectangle wholly inside the plot.
    // A legend that spills over an axis fails the check even if the first two conditions hold.
    return form.graphLayout().hasLegend && form.legend()->geometry() == form.graphLayout().legend &&
           form.graphLayout().plot.contains(form.legend()->geometry());
}

// Maps data coordinates to canvas pixels through the form's current layout. A result taken before
// a zoom or resize is stale afterwards, so tests call it again after each change.
QPoint pixelOf(const TPlotForm& form, double x, double y) {
    return toPixel(form.graphLayout(), form.graph(), 0, QPointF(x, y));
}

// One pixel of the plot in data units, the tolerance of a value read from a
// mouse position.
double pixelWidth(const TPlotForm& form) {
    // The width of the shown x range divided by the plot's pixel width. For example, a 0 ... 100
    // range drawn across 800 pixels gives 0.125 data units per pixel. Only the x axis is measured
    // here.
    return form.graphLayout().picture.shown[0].x.width() / form.graphLayout().plot.width();
}

// Pixels close to a colour (curves are drawn smooth).
int pixelsNear(const QImage& image, QColor colour) {
    // Counts pixels whose red, green and blue each differ from `colour` by less than 30.
    // Anti-aliased curve edges blend with the white background, so an exact match would miss most
    // of a thin line.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each comparison yields a bool that adds 0 or 1 to the count.
            n += qAbs(c.red() - colour.red()) < 30 && qAbs(c.green() - colour.green()) < 30 &&
                 qAbs(c.blue() - colour.blue()) < 30;
        }
    return n;
}

// Press at `from`, move halfway, then to `to`, then release there. The canvas sees the pointer
// travel while the button is down, as in a real rubber-band gesture, and the gesture ends at `to`.
void drag(QWidget* canvas, QPoint from, QPoint to) {
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, (from + to) / 2);
    QTest::mouseMove(canvas, to);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
}

// Turning WA_DeleteOnClose off leaves the unique_ptr as the form's only owner, so closing the
// window cannot delete the form underneath it. processEvents delivers the show and resize events.
// repaint() then draws at once, so callers read a canvas drawn at `size`.
std::unique_ptr<TPlotForm> openForm(TGraphPlot& graph, QSize size = QSize(1000, 700)) {
    auto form = std::make_unique<TPlotForm>(graph);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(size);
    form->show();
    QApplication::processEvents();
    form->canvas()->repaint();
    return form;
}

// The three-stage example analysed: the project's soil and units, the graphs
// loaded from the plot file the engine wrote for it.
struct LoadedExample {
    // The copies of the data and plot files live here and disappear with the example. The source
    // tree is never written.
    QTemporaryDir dir;
    kelda::results::GraphSet graphs;
    // Stays false unless LoadPlotData reports success; each test checks it first.
    bool ok = false;
};

// Copies the example's data file into the temporary directory and opens it as a 2013-format
// project. It then copies the golden plot file beside it and loads the graphs with the project's
// units and soil. The copy's folder and name are what the save and print tests later expect in
// offered file names.
std::unique_ptr<LoadedExample> loadExample(const QString& name) {
    auto example = std::make_unique<LoadedExample>();
    const QString source = QStringLiteral(KELDA_SOURCE_DIR "/examples/") + name + QStringLiteral(".kl4d");
    const QString copy = example->dir.filePath(name + QStringLiteral(".kl4d"));
    // QFile::copy does not overwrite an existing file. The fresh temporary directory is empty, so
    // the copy always has a free target.
    QFile::copy(source, copy);
    kelda::data::TProgramData project;
    project.Open(copy.toStdString(), kelda::data::DataFormat::Format2013);
    // The plot file beside the data file, as a run leaves it.
    const QString plot = example->dir.filePath(name + QStringLiteral(".kl4p"));
    QFile::copy(QStringLiteral(KELDA_TEST_DATA_DIR "/golden/") + name + QStringLiteral(".kl4p"), plot);
    // Receives the loader's message on failure; only `ok` is kept.
    std::string error;
    example->ok = kelda::results::LoadPlotData(plot.toStdString(), example->graphs,
                                               kelda::results::ProjectForGraphsOf(project), &error);
    return example;
}

} // namespace

// Each private slot is a QtTest test function. A slot ending in _data fills rows for the slot of
// the same name, which then runs once per row.
class PlotFormTest : public QObject {
    Q_OBJECT

private slots:
    void plotMenuRules_data();
    void plotMenuRules();
    void opensWithLegendRowsAndCurveItems();
    void limitsActiveCurvesToTwenty();
    void legendDoubleClickHidesCurveAndReopenKeepsIt();
    void legendDragStaysInsideTheWindow();
    void plotMenuStatesFollowTheGraph();
    void sectionMarksAndThePyRangeFromThePlotMenu();
    void submenusSetTheGraph();
    void readOutTitle();
    void refreshInPlaceKeepsTheZoomThatStillShowsData();
    void zoomByDrag_data();
    void zoomByDrag();
    void zoomIgnoresAClickAndTheThreePanels();
    void zoomDownToAMillionth();
    void contextMenuZoomsOutAndResets();
    void copyPutsAnImageAndSvgOnTheClipboard();
    void legendDialogRenamesTheCurve();
    void legendDialogRefusesAnEmptyName();
    void activeCurvesDialog();
    void graphTitleApplies();
    void saveAttributesSizesTheBitmap_data();
    void saveAttributesSizesTheBitmap();
    void saveToDisk_data();
    void saveToDisk();
    void saveReportsMemoryAndCancels();
    void printsToPdf();
    void pageSetupKeepsTheMargins();
    void pageSetupInTheProjectsLengthUnit();
    void blackAndWhiteBitmap();
    void screenshotsOfExamples();
};

// The first five columns build a graph: the item, whether the Layers list gets three curves, the
// wall line count, ShowLayers and ShowFontWidth. The last three columns are the expected state of
// the item.
void PlotFormTest::plotMenuRules_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("layers");
    QTest::addColumn<int>("wallLines");
    QTest::addColumn<bool>("showLayers");
    QTest::addColumn<bool>("fontWidth");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    // Kept as int because the columns are int; plotMenuRules casts the value back to PlotItem.
    const int soil = int(PlotItem::SoilLayer), wall = int(PlotItem::WallGeometry),
              font = int(PlotItem::FontSize), width = int(PlotItem::LineWidth), print = int(PlotItem::Print),
              page = int(PlotItem::PageSetup);
    // Soil layer: visible only when layer curves exist, and checked exactly when ShowLayers is
    // set.
    QTest::newRow("soil layer hidden without bands")
        << soil << false << 0 << false << true << false << true << false;
    QTest::newRow("soil layer with bands, checked")
        << soil << true << 0 << true << true << true << true << true;
    // The wall item needs wall lines to be visible. With wall lines present, it needs the soil
    // column (ShowLayers) to be enabled, as the next two rows show.
    QTest::newRow("wall hidden without wall bands")
        << wall << true << 0 << true << true << false << true << false;
    QTest::newRow("wall disabled without soil column")
        << wall << true << 2 << false << true << true << false << false;
    QTest::newRow("wall enabled with soil column")
        << wall << true << 2 << true << true << true << true << false;
    // Font size follows ShowFontWidth. Line width stays visible with the flag off.
    QTest::newRow("font size hidden") << font << false << 0 << false << false << false << true << false;
    QTest::newRow("line width shown") << width << false << 0 << false << true << true << true << false;
    QTest::newRow("print enabled without printer")
        << print << false << 0 << false << true << true << true << false;
    QTest::newRow("page setup enabled") << page << false << 0 << false << true << true << true << false;
}

// Calls plotItemState directly on a bare graph and window state, with no form or menu. Each row
// therefore tests the rule alone.
void PlotFormTest::plotMenuRules() {
    QFETCH(int, item);
    QFETCH(bool, layers);
    QFETCH(int, wallLines);
    QFETCH(bool, showLayers);
    QFETCH(bool, fontWidth);
    TGraphPlot graph;
    fillLines(graph, 2);
    if (layers) graph.SetLineCount(LineList::Layers, 3);
    graph.WallLineCount = wallLines;
    graph.ShowLayers = showLayers;
    graph.ShowFontWidth = fontWidth;
    PlotWindowState window;
    // Every row runs with active curves present, so the expected states depend only on the graph
    // fields set above.
    window.hasActiveCurves = true;
    const PlotItemState state = plotItemState(static_cast<PlotItem>(item), graph, window);
    // QTEST compares the value with the current row's column of that name.
    QTEST(state.visible, "visible");
    QTEST(state.enabled, "enabled");
    QTEST(state.checked, "checked");
}

void PlotFormTest::opensWithLegendRowsAndCurveItems() {
    TGraphPlot graph;
    graph.Caption = "Deflection";
    fillLines(graph, 3);
    // Curve 0 has no name and is expected to read "Curve #1", numbered from one. Curve 1 shows its
    // own name as given.
    graph.Line(LineList::Lines, 1).Name = "Stage: 2";
    auto form = openForm(graph);
    QCOMPARE(form->windowTitle(), QStringLiteral("Deflection"));
    QCOMPARE(form->legend()->count(), 3);
    QCOMPARE(form->legendRowText(0), QStringLiteral("Curve #1"));
    QCOMPARE(form->legendRowText(1), QStringLiteral("Stage: 2"));
    QVERIFY(form->legendRowShown(0) && form->legendRowShown(1));
    QVERIFY(form->legend()->isVisible());
    // The legend starts in a corner of the plot that shows no curve.
    QVERIFY(legendWhereTheLayoutPutsIt(*form));

    const QList<QAction*> items = form->plotMenu()->actions();
    // The menu holds a fixed block of items followed by one item per curve, starting at
    // kFirstCurveItem. Three curves give kFirstCurveItem + 3 actions.
    QCOMPARE(items.size(), kFirstCurveItem + 3);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Show &Legend"));
    // The fixed block has a fixed order: index 16 is Page Setup.
    QCOMPARE(items.at(16)->text(), QStringLiteral("P&age Setup"));
    QCOMPARE(items.at(kFirstCurveItem + 2)->text(), QStringLiteral("Curve #3"));
    QVERIFY(items.at(kFirstCurveItem + 2)->isChecked());
    // A curve item's data holds the zero-based curve index, so the third item carries 2.
    QCOMPARE(items.at(kFirstCurveItem + 2)->data().toInt(), 2);
    QCOMPARE(form->menuBar()->actions().at(0)->text(), QStringLiteral("&Plot"));
    // The canvas is white away from the graph.
    const QImage shot = form->canvas()->grab().toImage();
    // Two pixels in from the left edge at half height lies outside the plot, in the canvas margin.
    QCOMPARE(shot.pixelColor(2, shot.height() / 2), QColor(Qt::white));
}

void PlotFormTest::limitsActiveCurvesToTwenty() {
    TGraphPlot graph;
    // 25 curves with the default limit: rows 0 ... 19 show curves, and row 20 summarises the 25 -
    // 20 = 5 left out. Curves 20 ... 24 are marked inactive when the form opens.
    fillLines(graph, 25);
    auto form = openForm(graph);
    // Twenty rows and one that says what is left out; double-clicking it
    // opens the Active Curves dialog to choose.
    QCOMPARE(form->legend()->count(), 21);
    QCOMPARE(form->legendRowText(20), QStringLiteral("+ 5 more"));
    QCOMPARE(form->curveActions().size(), 20);
    QVERIFY(graph.Line(LineList::Lines, 19).Active);
    for (int i = 20; i < 25; ++i) QVERIFY(!graph.Line(LineList::Lines, i).Active);
    {
        // Activate All, then Accepted.
        ScriptedDialogs dialogs([](QDialog& dialog) {
            dynamic_cast<TfrmActiveLines&>(dialog).activateAllButton()->click();
            return int(QDialog::Accepted);
        });
        QListWidget* legend = form->legend();
        // The double-click lands on the summary row, index 20.
        QTest::mouseDClick(legend->viewport(), Qt::LeftButton, {},
                           legend->visualItemRect(legend->item(20)).center());
        QCOMPARE(dialogs.shown, QStringList{QStringLiteral("Active Curves")});
    }
    // With all 25 curves active again there are 25 rows, and the summary row is gone.
    QCOMPARE(form->legend()->count(), 25);
    QCOMPARE(form->curveActions().size(), 25);

    // A second form opened over the same graph with LimitActive off lists all 25 curves.
    graph.LimitActive = false;
    auto unlimited = openForm(graph);
    QCOMPARE(unlimited->legend()->count(), 25);
}

void PlotFormTest::legendDoubleClickHidesCurveAndReopenKeepsIt() {
    TGraphPlot graph;
    fillLines(graph, 4);
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // GraphWindows keeps one subwindow per graph in the area. Asking again for the same graph
    // returns the existing form instead of opening another.
    GraphWindows windows(&area);
    TPlotForm* form = windows.show(graph);
    QVERIFY(form != nullptr);
    QVERIFY(form->parentWidget()->isMaximized());
    QCOMPARE(windows.show(graph), form); // one window per graph

    // The picture of the curves alone, the legend list hidden.
    const auto picture = [form] {
        form->legend()->hide();
        const QImage image = form->canvas()->grab().toImage();
        form->legend()->show();
        return image;
    };
    const QImage before = picture();
    QListWidget* legend = form->legend();
    // Row 2 is the third curve; its rectangle's centre is the double-click target.
    const QRect third = legend->visualItemRect(legend->item(2));
    QTest::mouseDClick(legend->viewport(), Qt::LeftButton, {}, third.center());
    // A double-click on a row clears the curve's Shown flag but leaves it active. The row stays,
    // keeps its text and is marked hidden, and the curve's menu item loses its check.
    QVERIFY(!graph.Line(LineList::Lines, 2).Shown);
    QCOMPARE(form->legendRowText(2), QStringLiteral("Curve #3"));
    QVERIFY(!form->legendRowShown(2));
    QVERIFY(form->legendRowShown(3));
    QVERIFY(!form->curveActions().at(2)->isChecked());
    // The curve in palette colour 2 (vermillion) is gone from the picture;
    // the others keep their colours.
    const QImage after = picture();
    // A threshold of more than 20 pixels ignores stray anti-aliased pixels. After hiding, not a
    // single pixel near that colour may remain.
    QVERIFY(pixelsNear(before, QColor(0xD55E00)) > 20);
    QCOMPARE(pixelsNear(after, QColor(0xD55E00)), 0);
    QVERIFY(pixelsNear(after, QColor(0x009E73)) > 20);

    // The subwindow is the form's parent, so closing it closes the graph window. QTRY_VERIFY
    // re-checks while processing events until find returns null or the timeout passes.
    form->parentWidget()->close();
    QTRY_VERIFY(windows.find(graph) == nullptr);
    // The new form reads Shown from the graph, so the hidden state survives closing and reopening.
    TPlotForm* reopened = windows.show(graph);
    QVERIFY(reopened != nullptr);
    QVERIFY(!reopened->legendRowShown(2));
    QVERIFY(!reopened->curveActions().at(2)->isChecked());

    // The curve item toggles it back, and so does the row's check box.
    reopened->curveActions().at(2)->trigger();
    QVERIFY(graph.Line(LineList::Lines, 2).Shown);
    QVERIFY(reopened->legendRowShown(2));
    // Unchecking the row's check box clears Shown just as a double-click does.
    reopened->legend()->item(2)->setCheckState(Qt::Unchecked);
    QVERIFY(!graph.Line(LineList::Lines, 2).Shown);

    // closeAll empties both the area and the lookup, so find no longer returns the form.
    windows.closeAll();
    QVERIFY(windows.find(graph) == nullptr);
    QVERIFY(area.subWindowList().isEmpty());
}

void PlotFormTest::legendDragStaysInsideTheWindow() {
    TGraphPlot graph;
    fillLines(graph, 2);
    auto form = openForm(graph);
    QListWidget* legend = form->legend();
    QWidget* viewport = legend->viewport();
    // A point inside the first row of the legend's viewport.
    const QPoint grab(5, 5);
    QTest::mousePress(viewport, Qt::LeftButton, {}, grab);
    // The legend follows the pointer while the button is held. Its position is read before the
    // release.
    QTest::mouseMove(viewport, grab + QPoint(-200, -100));
    const QPoint moved = legend->pos();
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, grab);
    // The legend's left edge must end more than 100 pixels left of where a legend flush with the
    // plot's right edge would sit, so the move of -200 took effect.
    QVERIFY(moved.x() < form->graphLayout().plot.right() - legend->width() - 100);
    // Far beyond the top-left corner it stops at 0, 0, and stays where it
    // was put when the window is laid out again.
    QTest::mousePress(viewport, Qt::LeftButton, {}, grab);
    // 5000 pixels up and left is clamped to the canvas origin, (0, 0).
    QTest::mouseMove(viewport, grab - QPoint(5000, 5000));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, grab);
    QCOMPARE(legend->pos(), QPoint(0, 0));
    // Resizing and repainting lay the window out again. A legend the user has placed keeps its
    // position instead of going back to its layout corner.
    form->resize(form->size() + QSize(40, 30));
    QApplication::processEvents();
    form->canvas()->repaint();
    QCOMPARE(legend->pos(), QPoint(0, 0));
    // The press on row 0 was part of a drag, so its curve must stay shown.
    QVERIFY(graph.Line(LineList::Lines, 0).Shown); // a drag is no click on a check box
}

void PlotFormTest::plotMenuStatesFollowTheGraph() {
    TGraphPlot graph;
    fillLines(graph, 2);
    graph.SetLineCount(LineList::Layers, 3);
    // Each of the three layer curves gets one point; only layer 0's is set.
    graph.SetPointCount(LineList::Layers, 1);
    graph.Line(LineList::Layers, 0).Points[0] = {1, 40}; // clay to 40
    // Wall lines present but ShowLayers off: the wall item is visible yet disabled, matching the
    // "wall disabled without soil column" rule.
    graph.WallLineCount = 2;
    auto form = openForm(graph);
    // Brings the item states in line with the graph before they are read.
    form->updateMenu();
    QVERIFY(form->action(PlotItem::SoilLayer)->isVisible());
    QVERIFY(!form->action(PlotItem::SoilLayer)->isChecked());
    QVERIFY(!form->action(PlotItem::WallGeometry)->isEnabled());
    // Turning the soil layer on sets ShowLayers, checks the item and enables the wall item. It
    // also makes the layout reserve a soil column.
    form->action(PlotItem::SoilLayer)->trigger();
    QVERIFY(graph.ShowLayers);
    QVERIFY(form->action(PlotItem::SoilLayer)->isChecked());
    QVERIFY(form->action(PlotItem::WallGeometry)->isEnabled());
    QVERIFY(form->graphLayout().hasSoilColumn);

    // The Legend item toggles ShowLegend, and the list widget hides and shows with it.
    form->action(PlotItem::Legend)->trigger();
    QVERIFY(!graph.ShowLegend);
    QVERIFY(!form->legend()->isVisible());
    // The item stays, so the legend can be brought back.
    QVERIFY(form->action(PlotItem::Legend)->isVisible());
    form->action(PlotItem::Legend)->trigger();
    QVERIFY(form->legend()->isVisible());
}

void PlotFormTest::sectionMarksAndThePyRangeFromThePlotMenu() {
    auto example = loadExample(QStringLiteral("cantilever-sand-over-clay"));
    QVERIFY(example->ok);
    // The excavation level and the water tables across a depth graph; each
    // kind can be hidden.
    auto depth = openForm(example->graphs.pltMom);
    depth->updateMenu();
    QVERIFY(depth->action(PlotItem::Marks)->isVisible());
    QVERIFY(!depth->action(PlotItem::FullRange)->isVisible());
    // Sums the marks of every group in the laid-out picture.
    const auto marks = [&depth] {
        int n = 0;
        for (const auto& group : depth->graphLayout().picture.marks) n += int(group.marks.size());
        return n;
    };
    // Hiding the water tables takes the count from 3 to 1, so two of the three marks on this
    // example are water tables.
    QCOMPARE(marks(), 3);
    QVERIFY(depth->markAction(MarkChoice::WaterTables)->isChecked());
    // The mark item writes ShowWaterTables on the graph and unchecks itself.
    depth->markAction(MarkChoice::WaterTables)->trigger();
    QCOMPARE(marks(), 1);
    QVERIFY(!example->graphs.pltMom.ShowWaterTables);
    QVERIFY(!depth->markAction(MarkChoice::WaterTables)->isChecked());

    // p-y curves open on their working range; the full range and the
    // normalised curves are one command away.
    auto generated = loadExample(QStringLiteral("py-sand-over-rock"));
    QVERIFY(generated->ok);
    TGraphPlot& py = generated->graphs.pltPY;
    auto form = openForm(py);
    form->updateMenu();
    QVERIFY(form->action(PlotItem::FullRange)->isVisible());
    QVERIFY(!form->action(PlotItem::Marks)->isVisible());
    // The x width of the opening view. The full range must be more than ten times wider.
    const double working = form->graphLayout().picture.shown[0].x.width();
    form->action(PlotItem::FullRange)->trigger();
    QVERIFY(py.FullRange);
    QVERIFY(form->graphLayout().picture.shown[0].x.width() > 10 * working);
    // FullRange is switched back off first, so Normalised is checked on the working range.
    form->action(PlotItem::FullRange)->trigger();
    form->action(PlotItem::Normalised)->trigger();
    QVERIFY(py.Normalised);
    // Normalised curves are expected to top out at exactly 1.0 on the y axis.
    QCOMPARE(form->graphLayout().picture.shown[0].y.max, 1.0);
    QVERIFY(form->graphLayout().picture.xTitles[0].starts_with("y / y"));
    saveScreenshot(form.get(), QStringLiteral("graph-py-normalised"));
}

void PlotFormTest::submenusSetTheGraph() {
    TGraphPlot graph;
    fillLines(graph, 2);
    auto form = openForm(graph);
    const auto submenu = [&](PlotItem item) { return form->action(item)->menu(); };
    QMenu* markers = submenu(PlotItem::Markers);
    // Six marker choices. The entry at index 3 carries the label asserted below, with its spelling
    // as it stands.
    QCOMPARE(markers->actions().size(), 6);
    QCOMPARE(markers->actions().at(3)->text(), QStringLiteral("Every &3 Incrments"));
    // The entry's index is the value stored: index 2 sets Markers to 2.
    markers->actions().at(2)->trigger();
    QCOMPARE(graph.Markers, 2);
    // Emitting aboutToShow makes the submenu update its checks as it would on opening, so the
    // chosen entry is checked.
    emit markers->aboutToShow();
    QVERIFY(markers->actions().at(2)->isChecked());

    const int legendHeight = form->legend()->height();
    // Index 2 of the font sizes sets SizeFont to 20. The larger font makes the legend rows, and so
    // the legend, taller, yet the legend stays on its layout rectangle inside the plot.
    submenu(PlotItem::FontSize)->actions().at(2)->trigger();
    QCOMPARE(graph.SizeFont, 20);
    QVERIFY(form->legend()->height() > legendHeight);
    QVERIFY(legendWhereTheLayoutPutsIt(*form));

    // Index 4 of the line widths stores 10.
    submenu(PlotItem::LineWidth)->actions().at(4)->trigger();
    QCOMPARE(graph.WidthLine, 10);
}

void PlotFormTest::readOutTitle() {
    TGraphPlot graph;
    graph.Caption = "Deflection";
    fillLines(graph, 1);
    auto form = openForm(graph);
    QCOMPARE(form->windowTitle(), QStringLiteral("Deflection"));
    // Hovering at data point (25, 50) turns the title into "<caption> X: <x> Y: <y>".
    QTest::mouseMove(form->canvas(), pixelOf(*form, 25, 50));
    const QRegularExpression title(QStringLiteral("^Deflection X: (\\S+) Y: (\\S+)$"));
    const QRegularExpressionMatch match = title.match(form->windowTitle());
    QVERIFY2(match.hasMatch(), qPrintable(form->windowTitle()));
    // X must be within one pixel of 25. Y gets twice the tolerance, because pixelWidth measures
    // the x axis only and a y pixel can span more data.
    QVERIFY(qAbs(match.captured(1).toDouble() - 25) <= pixelWidth(*form));
    QVERIFY(qAbs(match.captured(2).toDouble() - 50) <= 2 * pixelWidth(*form));
    // Outside the plot the pointer reads as the nearest edge.
    QTest::mouseMove(form->canvas(), QPoint(1, 1));
    QVERIFY2(form->windowTitle().startsWith(QStringLiteral("Deflection X: 0 Y: 0")),
             qPrintable(form->windowTitle()));
    // Leaving the drawing gives the graph's name back.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form->canvas(), &leave);
    QCOMPARE(form->windowTitle(), QStringLiteral("Deflection"));
}

void PlotFormTest::refreshInPlaceKeepsTheZoomThatStillShowsData() {
    TGraphPlot graph;
    graph.Caption = "Deflection vs Depth";
    fillLines(graph, 3);
    auto form = openForm(graph);
    // Rubber-band zoom to data 20 ... 40 on both axes.
    drag(form->canvas(), pixelOf(*form, 20, 20), pixelOf(*form, 40, 40));
    const auto zoomed = form->view().current[0];
    // Below 30 rather than exactly 20, to allow for pixel rounding at both corners.
    QVERIFY(zoomed.x.width() < 30);
    // Curve 1 is switched off on the graph directly, without the dialog. refresh() must keep that
    // choice.
    graph.Line(LineList::Lines, 1).Active = false;

    // A new run: the same three curves a little further out. The zoom stays,
    // and so does the curve the user took out.
    for (auto& line : graph.List(LineList::Lines))
        for (auto& p : line->Points) p.X *= 1.5;
    // With every x scaled by 1.5, curve 2 at depth 20 ... 40 has x 30 ... 60 and still crosses the
    // zoomed window. The zoom is therefore kept, and the full range grows to 100 * 1.5 = 150.
    form->refresh();
    QCOMPARE(form->view().current[0], zoomed);
    QCOMPARE(form->view().full[0].x.max, 150.0);
    // Two active curves give two curve items. The legend rows are those two curves and then "+ 1
    // more".
    QCOMPARE(form->curveActions().size(), 2);
    QCOMPARE(form->legendRowText(2), QStringLiteral("+ 1 more"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Deflection vs Depth"));

    // A run with more curves, all far below the zoomed window: the window
    // shows them whole, every curve active again.
    fillLines(graph, 5);
    for (auto& line : graph.List(LineList::Lines))
        for (auto& p : line->Points) p.Y += 1000;
    form->refresh();
    QCOMPARE(form->view().current[0], form->view().full[0]);
    QCOMPARE(form->legend()->count(), 5);
    QCOMPARE(form->curveActions().size(), 5);
    QVERIFY(form->view().full[0].y.max >= 1100);
}

void PlotFormTest::zoomByDrag_data() {
    // The x ends of the drag in data units, and the x range expected afterwards. The drag always
    // runs from depth 10 to 90.
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::newRow("wide selection kept") << 20.0 << 60.0 << 20.0 << 60.0;
    QTest::newRow("narrow kept") << 10.0 << 12.0 << 10.0 << 12.0;
    // Dragging right to left still gives min < max: 2 ... 0 becomes 0 ... 2.
    QTest::newRow("at the edge") << 2.0 << 0.0 << 0.0 << 2.0;
}

void PlotFormTest::zoomByDrag() {
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, min);
    QFETCH(double, max);
    TGraphPlot graph;
    fillLines(graph, 1);
    auto form = openForm(graph);
    QCOMPARE(form->view().full[0].x.max, 100.0);
    // One and a half pixels of slack, because pixelOf and the form's reading of the drag each
    // round to whole pixels.
    const double tolerance = 1.5 * pixelWidth(*form);
    drag(form->canvas(), pixelOf(*form, from, 10), pixelOf(*form, to, 90));
    QVERIFY2(qAbs(form->view().current[0].x.min - min) <= tolerance,
             qPrintable(QString::number(form->view().current[0].x.min)));
    QVERIFY2(qAbs(form->view().current[0].x.max - max) <= tolerance,
             qPrintable(QString::number(form->view().current[0].x.max)));
    QVERIFY(qAbs(form->view().current[0].y.min - 10) <= tolerance);
    QVERIFY(qAbs(form->view().current[0].y.max - 90) <= tolerance);
    // Zooming changes only the current view; the full range stays 0 ... 100.
    QCOMPARE(form->view().full[0].x.max, 100.0);
    // The axes show the zoomed range itself, labelled inside it.
    QCOMPARE(form->graphLayout().picture.shown[0].x, form->view().current[0].x);
    QVERIFY(form->graphLayout().picture.xScales[0].ticks.size() >= 3);
}

void PlotFormTest::zoomDownToAMillionth() {
    // Dragging again and again into a small rectangle: the view narrows to a
    // millionth of the data's extent and no further, and its axes keep three
    // labels.
    TGraphPlot graph;
    fillLines(graph, 1);
    auto form = openForm(graph);
    const QRect plot = form->graphLayout().plot;
    // Each drag keeps only a 6-pixel square at the plot's centre, so a plot hundreds of pixels
    // wide shrinks the range roughly a hundredfold per drag. Twelve drags go well past the floor,
    // which the check puts at 100 * 1e-6 = 1e-4.
    for (int i = 0; i < 12; ++i) drag(form->canvas(), plot.center(), plot.center() + QPoint(6, 6));
    QVERIFY2(qAbs(form->view().current[0].x.width() - 100.0 * 1e-6) < 1e-12,
             qPrintable(QString::number(form->view().current[0].x.width())));
    QVERIFY(form->graphLayout().picture.xScales[0].ticks.size() >= 3);
    QVERIFY(form->graphLayout().picture.yScales[0].ticks.size() >= 3);
    // resetZoom restores the current view to exactly the full range.
    form->resetZoom();
    QCOMPARE(form->view().current[0], form->view().full[0]);
}

void PlotFormTest::zoomIgnoresAClickAndTheThreePanels() {
    TGraphPlot graph;
    fillLines(graph, 1);
    auto form = openForm(graph);
    const auto full = form->view().full[0];
    const QPoint at = pixelOf(*form, 50, 50);
    // A drag that stays in one pixel column has no width and counts as a click, so the view must
    // not change.
    drag(form->canvas(), at, at + QPoint(0, 80)); // the same pixel column
    QCOMPARE(form->view().current[0], full);

    TGraphPlot three;
    fillLines(three, 2);
    // ShowThree with one curve in each of Lines2 and Lines3 makes the layout split the canvas into
    // three panels.
    three.ShowThree = true;
    for (LineList list : {LineList::Lines2, LineList::Lines3}) {
        three.SetLineCount(list, 1);
        three.SetPointCount(list, 3);
        // Only point 2 is set; the other two points keep whatever SetPointCount gave them.
        three.Line(list, 0).Points[2] = {5.0, 100.0};
    }
    auto threeForm = openForm(three);
    QCOMPARE(threeForm->graphLayout().panelCount, 3);
    const QRect panel = threeForm->graphLayout().panels[0];
    // A drag well inside the first panel must leave its view unzoomed.
    drag(threeForm->canvas(), panel.topLeft() + QPoint(10, 10), panel.center());
    QCOMPARE(threeForm->view().current[0], threeForm->view().full[0]);
}

// The action of the context menu at `pointer` with this object name.
QAction* contextAction(TPlotForm& form, QPoint pointer, const char* name, std::unique_ptr<QMenu>& menu) {
    // The menu is built afresh for this pointer position and owned by `menu`. Resetting `menu`
    // deletes the previous menu, so an action returned by an earlier call is invalid after the
    // next call.
    menu.reset(form.contextMenu(pointer));
    // Looks the action up by object name and returns null when the menu has none.
    return menu->findChild<QAction*>(QString::fromLatin1(name));
}

void PlotFormTest::contextMenuZoomsOutAndResets() {
    TGraphPlot graph;
    fillLines(graph, 1);
    auto form = openForm(graph);
    std::unique_ptr<QMenu> menu;
    // Not zoomed: nothing to zoom out of or reset.
    QVERIFY(contextAction(*form, form->graphLayout().plot.center(), "ZoomOut", menu) == nullptr);
    QVERIFY(!contextAction(*form, form->graphLayout().plot.center(), "ResetZoom", menu)->isEnabled());
    // Zooms to about 40 ... 50, a range about 10 wide.
    drag(form->canvas(), pixelOf(*form, 40, 40), pixelOf(*form, 50, 50));
    const double tolerance = 1.5 * pixelWidth(*form);
    QVERIFY(qAbs(form->view().current[0].x.width() - 10) <= 2 * tolerance);
    // Zoom Out at the right edge of a range about 10 wide: half-width 10
    // about the pointer, about 40 ... 60.
    const QPoint edge = pixelOf(*form, form->view().current[0].x.max - 0.5, 45);
    contextAction(*form, edge, "ZoomOut", menu)->trigger();
    // The tolerance is wider than for a drag because the pixel error of the first zoom doubles
    // with the range.
    QVERIFY(qAbs(form->view().current[0].x.width() - 20) <= 4 * tolerance);
    QAction* reset = contextAction(*form, edge, "ResetZoom", menu);
    QVERIFY(reset->isEnabled());
    reset->trigger();
    QCOMPARE(form->view().current[0], form->view().full[0]);
    // Show Legend there too.
    QAction* legend = contextAction(*form, edge, "ShowLegend", menu);
    QVERIFY(legend->isChecked());
}

void PlotFormTest::copyPutsAnImageAndSvgOnTheClipboard() {
    auto example = loadExample(QStringLiteral("three-stages"));
    QVERIFY(example->ok);
    auto form = openForm(example->graphs.pltDMS);
    // Cleared first, so the checks below cannot see an image left from an earlier copy.
    QApplication::clipboard()->clear();
    // Ctrl+C in the window.
    form->activateWindow();
    form->canvas()->setFocus();
    QTest::keyClick(form->canvas(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    QVERIFY(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    QCOMPARE(image.size(), QSize(1950, 1350)); // 6.5 x 4.5 in at 300 dpi
    QVERIFY(data->hasFormat(QStringLiteral("image/svg+xml")));
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    QVERIFY(svg.contains("<svg"));
    // The curve's name appears as text in the SVG.
    QVERIFY(svg.contains("Stage: 2"));
    // And the context menu's Copy.
    QApplication::clipboard()->clear();
    std::unique_ptr<QMenu> menu;
    contextAction(*form, form->graphLayout().plot.center(), "Copy", menu)->trigger();
    QVERIFY(QApplication::clipboard()->mimeData()->hasImage());
}

void PlotFormTest::legendDialogRenamesTheCurve() {
    TGraphPlot graph;
    fillLines(graph, 4);
    auto form = openForm(graph);
    // Curve 2 inactive: curve 3 is the second row.
    {
        // Selects the active-curves row for curve index 1 and toggles it off. The form then shows
        // curves 0, 2 and 3.
        ScriptedDialogs dialogs([](QDialog& dialog) {
            auto& active = dynamic_cast<TfrmActiveLines&>(dialog);
            active.lbLines()->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
            active.toggleSelectedButton()->click();
            return int(QDialog::Accepted);
        });
        form->action(PlotItem::ActiveGraphs)->trigger();
    }
    QCOMPARE(form->legend()->count(), 4); // three curves and "+ 1 more"
    {
        QString selected;
        ScriptedDialogs dialogs([&selected](QDialog& dialog) {
            auto& names = dynamic_cast<TfrmLineNames&>(dialog);
            // Row 2 reads "Curve #3", not "Curve #4", so the Legend dialog lists every curve,
            // inactive ones included. The rename therefore lands on curve index 2.
            names.lbLines()->setCurrentRow(2);
            selected = names.edLine()->text();
            names.edLine()->setText(QStringLiteral("Excavation"));
            // Return in the name field commits the edit to the selected row without closing the
            // dialog. Closing is done by done(Accepted).
            QTest::keyClick(names.edLine(), Qt::Key_Return);
            saveScreenshot(&names, QStringLiteral("graph-dialog-legend"));
            names.done(QDialog::Accepted);
            return names.result();
        });
        form->action(PlotItem::LineName)->trigger();
        QCOMPARE(dialogs.shown, QStringList{QStringLiteral("Legend")});
        QCOMPARE(selected, QStringLiteral("Curve #3"));
    }
    QCOMPARE(graph.Line(LineList::Lines, 2).Name, std::string("Excavation"));
    // Curve index 2 is the second active curve, so it shows in legend row 1 and in curve item 1.
    QCOMPARE(form->legendRowText(1), QStringLiteral("Excavation"));
    QCOMPARE(form->curveActions().at(1)->text(), QStringLiteral("Excavation"));

    // Cancel leaves every name as it was, even after edits.
    {
        ScriptedDialogs dialogs([](QDialog& dialog) {
            auto& names = dynamic_cast<TfrmLineNames&>(dialog);
            // The edit and Return go through as before, but done(Rejected) discards them.
            names.edLine()->setText(QStringLiteral("Other"));
            QTest::keyClick(names.edLine(), Qt::Key_Return);
            names.done(QDialog::Rejected);
            return names.result();
        });
        form->action(PlotItem::LineName)->trigger();
    }
    QCOMPARE(graph.Line(LineList::Lines, 0).Name, std::string("Curve #1"));
    QCOMPARE(form->legendRowText(0), QStringLiteral("Curve #1"));
}

void PlotFormTest::legendDialogRefusesAnEmptyName() {
    // While it exists, the prompter collects messages in `informations` instead of showing message
    // boxes.
    ScriptedPrompter prompter;
    QStringList names{QStringLiteral("A"), QStringLiteral("B")};
    TfrmLineNames dialog(names);
    dialog.show();
    dialog.lbLines()->setCurrentRow(1);
    dialog.edLine()->clear();
    // Return with an empty field brings up the message, and the field gets back the row's name
    // "B".
    QTest::keyClick(dialog.edLine(), Qt::Key_Return);
    QCOMPARE(prompter.informations, QStringList{QStringLiteral("The line must have a name!")});
    QCOMPARE(dialog.edLine()->text(), QStringLiteral("B"));
    QVERIFY(dialog.isVisible()); // Enter in the field does not close the dialog
    dialog.done(QDialog::Accepted);
    // The list handed to the dialog is unchanged after acceptance, since no edit was committed.
    QCOMPARE(names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void PlotFormTest::activeCurvesDialog() {
    TGraphPlot graph;
    fillLines(graph, 5);
    // Curve index 3 is hidden but still active.
    graph.Line(LineList::Lines, 3).Shown = false;
    auto form = openForm(graph);
    // Rows 2 and 4 selected: both flip.
    {
        QStringList rows;
        ScriptedDialogs dialogs([&rows](QDialog& dialog) {
            auto& active = dynamic_cast<TfrmActiveLines&>(dialog);
            // Rows read " yes :" or " no  :" followed by the curve's name. Read before the toggle,
            // row 0 is still " yes".
            rows << active.lbLines()->item(0)->text();
            active.lbLines()->item(1)->setSelected(true);
            active.lbLines()->item(3)->setSelected(true);
            // Rows 1 and 3, curves 2 and 4, flip from active to inactive. Row 3 is read again
            // afterwards and shows " no  :".
            active.toggleSelectedButton()->click();
            rows << active.lbLines()->item(3)->text();
            saveScreenshot(&active, QStringLiteral("graph-dialog-active-curves"));
            return int(QDialog::Accepted);
        });
        form->action(PlotItem::ActiveGraphs)->trigger();
        QCOMPARE(rows,
                 (QStringList{QStringLiteral(" yes :    Curve #1"), QStringLiteral(" no  :    Curve #4")}));
    }
    // Active curves are indices 0, 2 and 4: three rows plus "+ 2 more".
    QCOMPARE(form->legend()->count(), 4); // three curves and "+ 2 more"
    QCOMPARE(form->legendRowText(3), QStringLiteral("+ 2 more"));
    QCOMPARE(form->curveActions().size(), 3);
    // Legend row 1 is curve index 2, and curve item 2 carries curve index 4.
    QCOMPARE(form->curveOfRow(1), 2);
    QCOMPARE(form->curveActions().at(2)->data().toInt(), 4);
    // Activate All brings them back, curve 4's item unchecked as it is hidden.
    {
        ScriptedDialogs dialogs([](QDialog& dialog) {
            dynamic_cast<TfrmActiveLines&>(dialog).activateAllButton()->click();
            return int(QDialog::Accepted);
        });
        form->action(PlotItem::ActiveGraphs)->trigger();
    }
    QCOMPARE(form->legend()->count(), 5);
    QCOMPARE(form->curveActions().size(), 5);
    // Activating does not touch Shown, so curve index 3 comes back with its item unchecked.
    QVERIFY(!form->curveActions().at(3)->isChecked());
    QVERIFY(form->curveActions().at(1)->isChecked());
    QCOMPARE(form->legendRowText(3), QStringLiteral("Curve #4"));
    // Cancel changes nothing.
    {
        ScriptedDialogs dialogs([](QDialog& dialog) {
            // Deactivate All followed by Rejected must leave all five curves active.
            dynamic_cast<TfrmActiveLines&>(dialog).deactivateAllButton()->click();
            return int(QDialog::Rejected);
        });
        form->action(PlotItem::ActiveGraphs)->trigger();
    }
    QCOMPARE(form->legend()->count(), 5);
}

void PlotFormTest::graphTitleApplies() {
    TGraphPlot graph;
    fillLines(graph, 1);
    auto form = openForm(graph);
    // The plot's top edge before the title is set. A title at the top must push the plot down.
    const int top = form->graphLayout().plot.top();
    ScriptedDialogs dialogs([](QDialog& dialog) {
        auto& caption = dynamic_cast<TfrmGraphCaption&>(dialog);
        caption.edtCaption()->setText(QStringLiteral("Wall W-3, stage 2"));
        caption.topButton()->setChecked(true);
        saveScreenshot(&caption, QStringLiteral("graph-dialog-caption"));
        return int(QDialog::Rejected); // the close box applies too
    });
    form->action(PlotItem::Caption)->trigger();
    QCOMPARE(graph.Title, std::string("Wall W-3, stage 2"));
    QVERIFY(graph.TitleAtTop);
    QVERIFY(form->graphLayout().plot.top() > top);
}

void PlotFormTest::saveAttributesSizesTheBitmap_data() {
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("ppi");
    QTest::addColumn<int>("result");
    QTest::addColumn<QSize>("size");
    // The defaults: a figure of 6.5 x 4.5 in at 300 dpi.
    QTest::newRow("defaults") << ""
                              << ""
                              << "" << int(QDialog::Accepted) << QSize(1950, 1350);
    // 2 in high by 3 in wide at 100 ppi gives 200 by 300 pixels, written as QSize(width 300,
    // height 200).
    QTest::newRow("2 x 3 at 100") << "2"
                                  << "3"
                                  << "100" << int(QDialog::Accepted) << QSize(300, 200);
    // 2000 in by 3000 in at 100000 ppi would be 2e8 by 3e8 pixels. The dialog ends with kAbort and
    // no bitmap is made.
    QTest::newRow("beyond memory") << "2000"
                                   << "3000"
                                   << "100000" << TdlgFormat::kAbort << QSize();
}

void PlotFormTest::saveAttributesSizesTheBitmap() {
    QFETCH(QString, height);
    QFETCH(QString, width);
    QFETCH(QString, ppi);
    QFETCH(int, result);
    QFETCH(QSize, size);
    ScriptedPrompter prompter;
    QImage bitmap;
    // The dialog writes the bitmap it creates into `bitmap`, which stays null when the dialog
    // aborts.
    TdlgFormat dialog(bitmap);
    dialog.show();
    // An empty height marks the defaults row, so all three fields are left alone.
    if (!height.isEmpty()) {
        dialog.deHeight()->setText(height);
        dialog.deWidth()->setText(width);
        dialog.dePPI()->setText(ppi);
    }
    // Only the defaults row checks the inch label and saves a screenshot.
    if (QTest::currentDataTag() == QByteArray("defaults")) {
        QCOMPARE(dialog.deHeight()->editLabel()->text(), QStringLiteral("&Height (in)"));
        saveScreenshot(&dialog, QStringLiteral("graph-dialog-save-attributes"));
    }
    dialog.okButton()->click();
    QCOMPARE(dialog.result(), result);
    // An invalid QSize() in the row means no bitmap: a null image, whose size is (0, 0).
    QCOMPARE(bitmap.size(), size.isValid() ? size : QSize(0, 0));
    // The dialog itself shows no message even when it aborts. The form reports the memory failure,
    // as saveReportsMemoryAndCancels shows.
    QVERIFY(prompter.informations.isEmpty());
}

void PlotFormTest::saveToDisk_data() {
    QTest::addColumn<QString>("file");
    // The suffix picks the format. A name without a suffix is expected to be written as PNG.
    QTest::newRow("bmp") << "deflection.bmp";
    QTest::newRow("png") << "deflection.png";
    QTest::newRow("svg") << "deflection.svg";
    QTest::newRow("pdf") << "deflection.pdf";
    QTest::newRow("no suffix: png") << "deflection";
}

void PlotFormTest::saveToDisk() {
    QFETCH(QString, file);
    auto example = loadExample(QStringLiteral("three-stages"));
    QVERIFY(example->ok);
    TGraphPlot& graph = example->graphs.pltDef;
    auto form = openForm(graph);
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    // The next save-file prompt is answered with this path.
    prompter.saveAnswers.push_back(dir.filePath(file));
    // Clicks OK in the format dialog and passes on the result the dialog set.
    ScriptedDialogs dialogs([](QDialog& dialog) {
        dynamic_cast<TdlgFormat&>(dialog).okButton()->click();
        return dialog.result();
    });
    form->action(PlotItem::Save)->trigger();
    // The format dialog runs for every suffix, vector formats included.
    QCOMPARE(dialogs.shown, QStringList{QStringLiteral("Save Attributes")});
    QVERIFY2(prompter.informations.isEmpty(), qPrintable(prompter.informations.join('\n')));
    // The name offered: the project's and the graph's, a PNG in the
    // project's folder.
    QCOMPARE(prompter.shown.value(0),
             QStringLiteral("save: Save Picture | ") + example->dir.filePath("three-stages-deflection.png"));
    // A name without a suffix gets ".png" appended, matching the "no suffix" row.
    const QString written = dir.filePath(QFileInfo(file).suffix().isEmpty() ? file + ".png" : file);
    QVERIFY(QFile::exists(written));
    // The SVG must parse and keep the curve name as text.
    if (written.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer svg(written);
        QVERIFY(svg.isValid());
        QFile f(written);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("Stage: 2"));
        return;
    }
    // Every PDF starts with the "%PDF-" header.
    if (written.endsWith(QLatin1String(".pdf"))) {
        QFile f(written);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(5), QByteArray("%PDF-"));
        return;
    }
    // QImageReader::size reads the dimensions from the header. The default 6.5 x 4.5 in at 300 ppi
    // gives 1950 x 1350.
    QImageReader reader(written);
    QCOMPARE(reader.size(), QSize(1950, 1350));
    // The second stage's blue is in the picture.
    QVERIFY(pixelsNear(reader.read(), QColor(0x0072B2)) > 100);
}

void PlotFormTest::saveReportsMemoryAndCancels() {
    TGraphPlot graph;
    fillLines(graph, 1);
    auto form = openForm(graph);
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    // Two file answers for the first two saves. The third save finds the queue empty.
    prompter.saveAnswers = {dir.filePath("big.bmp"), dir.filePath("cancelled.bmp")};
    int calls = 0;
    ScriptedDialogs dialogs([&calls](QDialog& dialog) {
        auto& format = dynamic_cast<TdlgFormat&>(dialog);
        // Only the first call sets a huge ppi and clicks OK. Every later call cancels.
        if (++calls > 1) return int(QDialog::Rejected);
        format.dePPI()->setText(QStringLiteral("1000000"));
        format.okButton()->click();
        return format.result();
    });
    form->action(PlotItem::Save)->trigger();
    // 6.5 in at 1000000 ppi is too large a bitmap, and the form reports kNoMemory.
    QCOMPARE(prompter.informations, QStringList{QString::fromLatin1(TPlotForm::kNoMemory)});
    form->action(PlotItem::Save)->trigger(); // Cancel in the dialog: nothing written
    // Neither big.bmp nor cancelled.bmp was written.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    form->action(PlotItem::Save)->trigger(); // Cancel in the file dialog
    // The third save shows no format dialog, so a cancelled file prompt stops the save before the
    // format dialog is shown.
    QCOMPARE(dialogs.shown.size(), 2);
}

void PlotFormTest::printsToPdf() {
    auto example = loadExample(QStringLiteral("three-stages"));
    QVERIFY(example->ok);
    auto form = openForm(example->graphs.pltDef);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("deflection.pdf"));
    {
        QString offered;
        ScriptedDialogs dialogs([&](QDialog& dialog) {
            auto& print = dynamic_cast<QPrintDialog&>(dialog);
            // Keeps the file name the form offered, then redirects the output to a PDF at `pdf`.
            offered = print.printer()->outputFileName();
            print.printer()->setOutputFormat(QPrinter::PdfFormat);
            print.printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        QVERIFY(form->action(PlotItem::Print)->isEnabled());
        form->action(PlotItem::Print)->trigger();
        QCOMPARE(dialogs.shown.size(), 1);
        // A PDF print is named as a saved picture is.
        QCOMPARE(offered, example->dir.filePath(QStringLiteral("three-stages-deflection.pdf")));
    }
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The print produced a real PDF file.
    QVERIFY(file.read(5) == "%PDF-");
    // The page as a person sees it: converted to PNG beside the screenshots.
    const QString shots = qEnvironmentVariable("KELDA_SCREENSHOT_DIR");
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // The conversion runs only when a screenshot folder is set and pdftoppm is on the PATH.
    // Otherwise the step is skipped.
    if (!shots.isEmpty() && !pdftoppm.isEmpty()) {
        QDir().mkpath(shots);
        const QString out =
            shots + QStringLiteral("/graph-printed-page") + qEnvironmentVariable("KELDA_SCREENSHOT_SUFFIX");
        // -r 90 renders at 90 dpi, and -singlefile writes just the first page as <out>.png with no
        // page number added.
        QCOMPARE(QProcess::execute(pdftoppm, {"-png", "-r", "90", "-singlefile", pdf, out}), 0);
        QVERIFY(QFile::exists(out + QStringLiteral(".png")));
    }
    // Cancelling the print dialog prints nothing.
    QFile::remove(pdf);
    ScriptedDialogs cancel([](QDialog&) { return int(QDialog::Rejected); });
    form->action(PlotItem::Print)->trigger();
    QVERIFY(!QFile::exists(pdf));
}

void PlotFormTest::pageSetupKeepsTheMargins() {
    TGraphPlot graph;
    fillLines(graph, 1);
    auto form = openForm(graph);
    // Margins are kept in thousandths of an inch: 1000 is 1 in.
    QCOMPARE(form->margins().left, 1000); // one inch when the window opens
    QMarginsF offered;
    {
        ScriptedDialogs dialogs([&offered](QDialog& dialog) {
            auto& setup = dynamic_cast<QPageSetupDialog&>(dialog);
            offered = setup.printer()->pageLayout().margins(QPageLayout::Inch);
            // 0.5, 0.75 and 1.25 in become 500, 750 and 1250 in the form.
            setup.printer()->setPageMargins(QMarginsF(0.5, 0.75, 0.5, 1.25), QPageLayout::Inch);
            return int(QDialog::Accepted);
        });
        QVERIFY(form->action(PlotItem::PageSetup)->isEnabled());
        form->action(PlotItem::PageSetup)->trigger();
        QCOMPARE(dialogs.shown.size(), 1);
    }
    // The dialog opens on the form's margins, 1 in on every side.
    QCOMPARE(offered, QMarginsF(1, 1, 1, 1));
    QCOMPARE(form->margins().left, 500);
    QCOMPARE(form->margins().top, 750);
    QCOMPARE(form->margins().bottom, 1250);
    // Cancel keeps them.
    ScriptedDialogs cancel([](QDialog& dialog) {
        dynamic_cast<QPageSetupDialog&>(dialog).printer()->setPageMargins(QMarginsF(2, 2, 2, 2),
                                                                          QPageLayout::Inch);
        return int(QDialog::Rejected);
    });
    form->action(PlotItem::PageSetup)->trigger();
    QCOMPARE(form->margins().left, 500);
}

void PlotFormTest::pageSetupInTheProjectsLengthUnit() {
    TGraphPlot graph;
    fillLines(graph, 1);
    graph.SetUnits(2); // SI
    auto form = openForm(graph);
    QString unit;
    ScriptedDialogs dialogs([&unit](QDialog& dialog) {
        // The page dialog's unit box is found by its object name. When it is missing, the recorded
        // text makes the failure message say so.
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("unitCombo"));
        unit = combo != nullptr ? combo->currentText() : QStringLiteral("(no unit box)");
        saveScreenshot(&dialog, QStringLiteral("graph-page-setup-si"));
        return int(QDialog::Rejected);
    });
    form->action(PlotItem::PageSetup)->trigger();
    // Matches both the "Millimeters" and "Millimetres" spellings.
    QVERIFY2(unit.contains(QStringLiteral("Millimet")), qPrintable(unit));
    QCOMPARE(form->margins().left, 1000); // the margins themselves stay an inch
}

void PlotFormTest::blackAndWhiteBitmap() {
    TGraphPlot graph;
    fillLines(graph, 3);
    auto form = openForm(graph);
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    prompter.saveAnswers.push_back(dir.filePath("bw.bmp"));
    ScriptedDialogs dialogs([](QDialog& dialog) {
        auto& format = dynamic_cast<TdlgFormat&>(dialog);
        // Black and white at 72 ppi: 6.5 in x 72 = 468 and 4.5 in x 72 = 324 pixels.
        format.setColors(TdlgFormat::Colors::BlackAndWhite);
        format.dePPI()->setText(QStringLiteral("72"));
        format.okButton()->click();
        return format.result();
    });
    form->action(PlotItem::Save)->trigger();
    const QImage image(dir.filePath("bw.bmp"));
    QCOMPARE(image.size(), QSize(468, 324));
    // A depth of 1 bit per pixel.
    QCOMPARE(image.depth(), 1);
    // Black lines on white survive the reduction: both colours are there.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    bool black = false;
    // The scan stops at the first black pixel found.
    for (int y = 0; y < image.height() && !black; ++y)
        for (int x = 0; x < image.width() && !black; ++x) black = image.pixelColor(x, y) == QColor(Qt::black);
    QVERIFY(black);
}

void PlotFormTest::screenshotsOfExamples() {
    auto example = loadExample(QStringLiteral("three-stages"));
    QVERIFY(example->ok);
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    GraphWindows windows(&area);
    // names[i] pairs each graph with its file name by its position in all().
    const char* const names[] = {"py",       "deflection", "moment",   "shear",
                                 "reaction", "dms",        "pressure", "combined"};
    int shown = 0;
    for (size_t i = 0; i < example->graphs.all().size(); ++i) {
        TGraphPlot* graph = example->graphs.all()[i];
        // Graphs without curves are skipped. At least six of them must have curves.
        if (graph->LineCount(LineList::Lines) == 0) continue;
        // Layers are turned on wherever the example has them, so the screenshots include the soil
        // column.
        if (graph->LineCount(LineList::Layers) > 0) graph->ShowLayers = true;
        TPlotForm* form = windows.show(*graph);
        QApplication::processEvents();
        // The pointer over the plot's centre puts the coordinate read-out into the title for the
        // screenshot.
        QTest::mouseMove(form->canvas(), form->graphLayout().plot.center());
        saveScreenshot(area.activeSubWindow(), QStringLiteral("graph-three-stages-") + names[i]);
        if (graph == &example->graphs.pltDef) {
            // The deflection graph also gets a screenshot of its Plot menu, popped up at the
            // form's top-left corner.
            form->plotMenu()->popup(form->mapToGlobal(QPoint(0, 0)));
            QApplication::processEvents();
            saveScreenshot(form->plotMenu(), QStringLiteral("graph-plot-menu"));
            form->plotMenu()->hide();
        }
        ++shown;
    }
    QVERIFY(shown >= 6);
    windows.closeAll();

    // The p-y graph of the second example opens in the same area after the first example's windows
    // are closed.
    auto py = loadExample(QStringLiteral("py-sand-over-rock"));
    QVERIFY(py->ok);
    QVERIFY(py->graphs.pltPY.LineCount(LineList::Lines) > 0);
    TPlotForm* form = windows.show(py->graphs.pltPY);
    QApplication::processEvents();
    saveScreenshot(area.activeSubWindow(), QStringLiteral("graph-py-sand-over-rock"));
    // Runs the menu's update for the p-y graph without showing the menu.
    emit form->plotMenu()->aboutToShow();
    // Closed here because `py` is destroyed before `windows`, and the open form works on py's
    // graph.
    windows.closeAll();
}

// QTEST_MAIN creates the QApplication the widgets need and runs every test slot in declaration
// order.
QTEST_MAIN(PlotFormTest)
#include "plot_form_test.moc"
