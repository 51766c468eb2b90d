// The curve-table window with its chart (goals: 50 ms to open a table of 100
// rows, 10 ms to redraw the chart after a cell change). The moment–EI data of
// a wall section (100 rows, its row limit) are opened through
// TableWindows::edit in a shown workspace and timed until the window has been
// painted; a cell change is committed through the grid's model and timed until
// the chart has been repainted.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QEvent>
#include <QLineSeries>
#include <QMdiArea>
#include <QTableView>
#include <chrono>
#include <cmath>

#include "charts/table_chart_form.h"
#include "kelda/data/program_data.h"
#include "paint_counter.h"
#include "screenshot.h"
#include "tables/grid_table_model.h"
#include "tables/table_windows.h"

namespace {

using kelda::bench::PaintCounter;

void fillMomentCurve(kelda::data::GridTable& table, int rows) {
    table.setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        table.setFloat(0, r, 1000.0 * r);
        table.setFloat(1, r, 4.0e9 / (1.0 + 0.02 * r));
    }
}

void BM_OpenCurveTableWithChart(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    kelda::data::TProgramData project;
    kelda::data::GridTable& table = project.Tables().rows2;
    fillMomentCurve(table, rows);

    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    kelda::tables::TableWindows windows(&area);
    windows.setFormFactory(kelda::charts::MakeTableForm);
    QApplication::processEvents();

    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto* form = qobject_cast<kelda::charts::TTableChartForm*>(windows.edit(table));
        if (form == nullptr || form->chartView() == nullptr) {
            state.SkipWithError("the curve table has no chart window");
            break;
        }
        PaintCounter counter;
        form->chartView()->viewport()->installEventFilter(&counter);
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        form->chartView()->viewport()->removeEventFilter(&counter);
        if (counter.paints == 0 || form->series()->count() != rows) {
            state.SkipWithError("the chart was not painted with every point");
            break;
        }
        if (state.iterations() == 0)
            kelda::app::testing::saveScreenshot(&area, QStringLiteral("bench_curve_table"));
        windows.close(table);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenCurveTableWithChart)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CellChangeRedrawsChart(benchmark::State& state) {
    kelda::data::TProgramData project;
    kelda::data::GridTable& table = project.Tables().rows2;
    fillMomentCurve(table, 100);
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    kelda::tables::TableWindows windows(&area);
    windows.setFormFactory(kelda::charts::MakeTableForm);
    auto* form = qobject_cast<kelda::charts::TTableChartForm*>(windows.edit(table));
    QApplication::processEvents();
    PaintCounter counter;
    form->chartView()->viewport()->installEventFilter(&counter);
    int step = 0;
    for (auto _ : state) {
        const int paintsBefore = counter.paints;
        const QModelIndex cell = form->model()->index(50, 1);
        const QString value = QString::number(3.0e9 + 1000.0 * (++step % 1000), 'f', 0);
        const auto start = std::chrono::steady_clock::now();
        if (!form->model()->commit(cell, value)) {
            state.SkipWithError("the entry was rejected");
            break;
        }
        // The chart's scene schedules its repaint through the event loop: the
        // change is on the screen once the chart view has painted again.
        while (counter.paints == paintsBefore &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
            QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (counter.paints == paintsBefore) {
            state.SkipWithError("the chart was not repainted");
            break;
        }
    }
}
BENCHMARK(BM_CellChangeRedrawsChart)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
