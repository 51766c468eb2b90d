// The main window's Graphics commands: each opens the window of its graph
// component in the workspace, once; a new load of the plot data closes and
// frees the open graph windows before the curves they list are replaced.
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>

#include "graphs/graph_windows.h"
#include "graphs/plot_form.h"
#include "mainwindow/main_form.h"

using kelda::app::CommandId;
using kelda::app::TMainForm;
using kelda::graphs::TPlotForm;

// No fixture: each test builds its own main form on the stack, freed when the function returns.
class MainGraphsTest : public QObject {
    Q_OBJECT

private slots:
    void graphCommandsOpenTheirWindows_data();
    void graphCommandsOpenTheirWindows();
    void aLoadClosesTheGraphWindows();
};

namespace {
// The build defines the test data folder, and the string literals join into one path.
const QString kPlotFile = QStringLiteral(KELDA_TEST_DATA_DIR "/golden/three-stages.kl4p");
}

void MainGraphsTest::graphCommandsOpenTheirWindows_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("graph"); // position in GraphSet::all()
    QTest::addColumn<QString>("caption");
    // Only rows with a caption check it; an empty caption skips that comparison.
    QTest::newRow("deflection") << int(CommandId::GraphDeflection) << 1 << "Deflection vs Depth";
    QTest::newRow("moment") << int(CommandId::GraphMoment) << 2 << "";
    QTest::newRow("three panels") << int(CommandId::GraphDeflectionMomentShear) << 5 << "";
    QTest::newRow("pressure") << int(CommandId::GraphPressure) << 6 << "";
}

void MainGraphsTest::graphCommandsOpenTheirWindows() {
    QFETCH(int, command);
    QFETCH(int, graph);
    QFETCH(QString, caption);
    TMainForm main;
    main.resize(1200, 800);
    main.show();
    // Loading the plot data first fills the curves the graph windows list.
    QVERIFY(main.loadPlotData(kPlotFile, false));
    // all() is indexed by the row's graph position.
    auto* component = main.graphs().all()[static_cast<size_t>(graph)];
    if (!caption.isEmpty()) QCOMPARE(QString::fromStdString(component->Caption), caption);
    main.execute(static_cast<CommandId>(command));
    TPlotForm* form = main.graphWindows()->find(*component);
    QVERIFY(form != nullptr);
    // The form's parent is its subwindow, which opens maximized.
    QVERIFY(form->parentWidget()->isMaximized());
    QCOMPARE(&form->graph(), component);
    // The command again raises the same window.
    main.execute(static_cast<CommandId>(command));
    QCOMPARE(main.graphWindows()->find(*component), form);
    // One subwindow after the second command shows no duplicate was added.
    QCOMPARE(main.findChild<QMdiArea*>()->subWindowList().size(), 1);
}

void MainGraphsTest::aLoadClosesTheGraphWindows() {
    TMainForm main;
    main.show();
    QVERIFY(main.loadPlotData(kPlotFile, false));
    main.execute(CommandId::GraphDeflection);
    main.execute(CommandId::GraphShear);
    // A QPointer turns null when the window is deleted, so the check below shows the reload freed
    // it at once.
    QPointer<TPlotForm> deflection = main.graphWindows()->find(main.graphs().pltDef);
    QVERIFY(!deflection.isNull());
    QCOMPARE(deflection->legend()->count(), 3);
    // Hides a curve of the old data before the reload replaces the curves.
    main.graphs().pltDef.Line(kelda::results::LineList::Lines, 1).Shown = false;

    QVERIFY(main.loadPlotData(kPlotFile, false));
    QVERIFY(deflection.isNull()); // freed at once, not later
    QVERIFY(main.findChild<QMdiArea*>()->subWindowList().isEmpty());
    // A fresh window opens on the reloaded curves and again lists three entries.
    main.execute(CommandId::GraphDeflection);
    TPlotForm* reopened = main.graphWindows()->find(main.graphs().pltDef);
    QVERIFY(reopened != nullptr);
    QCOMPARE(reopened->legend()->count(), 3);
}

QTEST_MAIN(MainGraphsTest)
#include "main_graphs_test.moc"
