// Opening an input dialog (goal: 30 ms each): every dialog of the Data and
// Options menus, over the project of an example wall, opened through
// InputDialogs::open in a shown workspace and timed until the dialog has been
// painted; the dialog is then closed and deleted outside the timing.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <chrono>

#include "dialogs/input_dialogs.h"
#include "kelda/data/program_data.h"
#include "paint_counter.h"
#include "tables/table_windows.h"

namespace {

using kelda::bench::PaintCounter;

void BM_OpenDialog(benchmark::State& state) {
    using kelda::dialogs::DialogKind;
    const auto kind = static_cast<DialogKind>(state.range(0));
    kelda::data::TProgramData project;
    const auto read = project.ReadDataFile(KELDA_SOURCE_DIR "/examples/cantilever-sand-over-clay.kl4d",
                                           kelda::data::DataFormat::Format2013);
    if (!read) {
        state.SkipWithError("the example could not be read");
        return;
    }
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    kelda::tables::TableWindows tables(&area);
    kelda::dialogs::DialogHost host;
    host.project = [&project]() -> kelda::data::TProgramData& { return project; };
    host.tableWindows = &tables;
    QString editor;
    host.textEditor = [&editor] { return editor; };
    host.setTextEditor = [&editor](const QString& path) { editor = path; };
    kelda::dialogs::InputDialogs dialogs(&area, host);
    QApplication::processEvents();

    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kelda::dialogs::TInputDialog* dialog = dialogs.open(kind);
        if (dialog == nullptr) {
            state.SkipWithError("the dialog did not open");
            break;
        }
        PaintCounter counter;
        dialog->installEventFilter(&counter);
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        dialog->removeEventFilter(&counter);
        if (counter.paints == 0) {
            state.SkipWithError("the dialog was not painted");
            break;
        }
        dialogs.closeAll();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenDialog)->ArgName("kind")->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
