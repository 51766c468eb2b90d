// Painting the soil-wall profile view (goal: 5 ms): the "Side View" window of
// an example wall (read from examples/), shown at 820 x 620 on the offscreen
// platform, its drawing area repainted at once; each paint reads the project,
// lays the drawing out and strokes it, as a paint in the program does. With
// KELDA_SCREENSHOT_DIR set, the window as it was timed is saved there as
// bench_profile_view.png.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

#include "kelda/data/program_data.h"
#include "profile/side_view.h"
#include "screenshot.h"

namespace {

void paintExample(benchmark::State& state, const char* example) {
    kelda::data::TProgramData project;
    const auto read = project.ReadDataFile(std::string(KELDA_SOURCE_DIR "/examples/") + example,
                                           kelda::data::DataFormat::Format2013);
    if (!read.ok) {
        state.SkipWithError("the example could not be read");
        return;
    }
    kelda::profile::TDlgSideView view([&project]() -> const kelda::data::TProgramData& { return project; });
    view.resize(820, 620);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) view.canvas()->repaint();
    kelda::app::testing::saveScreenshot(&view, QStringLiteral("bench_profile_view"));
}

void BM_PaintProfileCantilever(benchmark::State& state) {
    paintExample(state, "cantilever-sand-over-clay.kl4d");
}
void BM_PaintProfileTieBack(benchmark::State& state) {
    paintExample(state, "anchored-tie-back.kl4d");
}
BENCHMARK(BM_PaintProfileCantilever)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintProfileTieBack)->Unit(benchmark::kMillisecond);

} // namespace
