// Opening the editing window of a table of 300 rows (goal: 50 ms): the
// long-term distributed load table, the one table without a row limit, given
// 300 rows of depths and loads, opened through TableWindows::edit in a shown
// workspace and timed until the window has been painted; the window is then
// closed and deleted outside the timing. With KELDA_SCREENSHOT_DIR set, the
// workspace with the window as it was timed is saved there as
// bench_table_window.png, for a look at what was measured.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>
#include <chrono>

#include "kelda/data/program_data.h"
#include "paint_counter.h"
#include "screenshot.h"
#include "tables/table_form.h"
#include "tables/table_windows.h"

namespace {

using kelda::bench::PaintCounter;

void BM_OpenTableWindow(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    kelda::data::TProgramData project;
    kelda::data::GridTable& table = project.Tables().longDist;
    table.setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        table.setFloat(0, r, 0.1 * r);
        table.setFloat(1, r, 2.0 + 0.01 * r);
    }

    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    kelda::tables::TableWindows windows(&area);
    QApplication::processEvents();

    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kelda::tables::TTableForm* form = windows.edit(table);
        if (form == nullptr) {
            state.SkipWithError("the table has no window");
            break;
        }
        PaintCounter counter;
        form->installEventFilter(&counter);
        // The layout, the sizing and the first paint are posted events: the
        // window is on the screen when they have been handled.
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        form->removeEventFilter(&counter);
        if (counter.paints == 0 || form->grid()->model()->rowCount() != rows) {
            state.SkipWithError("the table window was not painted with every row");
            break;
        }
        if (state.iterations() == 0)
            kelda::app::testing::saveScreenshot(&area, QStringLiteral("bench_table_window"));
        windows.close(table);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenTableWindow)->Arg(300)->Unit(benchmark::kMillisecond)->UseManualTime();

// A table with a drop-down column at a length a hand-edited file can give it
// (100 000 concentrated loads; goal: open and painted within 200 ms). The
// window draws the drop-downs and makes real ones for the current row only.
void BM_OpenTableWindowWithDropDowns(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    kelda::data::TProgramData project;
    kelda::data::GridTable& table = project.Tables().boundCond;
    table.setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        table.setInteger(1, r, r);
        table.setInteger(2, r, r);
        table.setFloat(3, r, 1.5 * r);
    }
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    kelda::tables::TableWindows windows(&area);
    QApplication::processEvents();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kelda::tables::TTableForm* form = windows.edit(table);
        PaintCounter counter;
        form->installEventFilter(&counter);
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        form->removeEventFilter(&counter);
        if (counter.paints == 0 || form->grid()->model()->rowCount() != rows) {
            state.SkipWithError("the table window was not painted with every row");
            break;
        }
        if (state.iterations() == 0)
            kelda::app::testing::saveScreenshot(&area, QStringLiteral("bench_table_window_dropdowns"));
        windows.close(table);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenTableWindowWithDropDowns)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();

// Scrolling that window a page at a time (goal: within a frame, 16 ms).
void BM_ScrollTableWindow(benchmark::State& state) {
    kelda::data::TProgramData project;
    kelda::data::GridTable& table = project.Tables().boundCond;
    table.setRowCount(100000);
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    kelda::tables::TableWindows windows(&area);
    kelda::tables::TTableForm* form = windows.edit(table);
    QApplication::processEvents();
    QScrollBar* bar = form->grid()->verticalScrollBar();
    int page = 0;
    for (auto _ : state) {
        bar->setValue((++page * bar->pageStep()) % bar->maximum());
        form->grid()->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollTableWindow)->Unit(benchmark::kMillisecond);

} // namespace
