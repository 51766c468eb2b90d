// Repainting the largest graphs on a 1600 x 1000 image (goal: 10 ms each), with
// the renderer the graph window, printing and kelda-plot share:
//
//   BM_RepaintPyCurves     100 p-y curves of 33 points, every curve active
//                          (the window's limit of 20 switched off), a marker
//                          at every point
//   BM_RepaintThreePanels  5 stages x 302 points in the three panels of
//                          deflection, moment and shear, beside a soil
//                          column of 10 layers with their names
//
// and kelda-plot drawing one graph of a staged analysis to PNG, the whole
// process from spawn to exit (goal: 150 ms):
//
//   BM_KeldaPlotToPng      the deflection graph of tests/data/golden/
//                          three-stages.kl4p, 8 x 6 in at 150 per inch
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphs/graph_renderer.h"

extern char** environ;

namespace {

using kelda::graphs::GraphView;
using kelda::results::LineList;
using kelda::results::TGraphPlot;

// p-y curves of the shape the engine writes: symmetric about 0, 33 points.
void fillPyCurves(TGraphPlot& g) {
    g.XOnTop = false;
    g.XCaption = "y";
    g.XUnits = "L";
    g.YCaption = "p";
    g.YUnits = "F/L";
    g.LimitActive = false;
    g.SetLineCount(LineList::Lines, 100);
    g.SetPointCount(LineList::Lines, 33);
    for (int c = 0; c < 100; ++c) {
        auto& line = g.Line(LineList::Lines, c);
        const double ultimate = 50.0 + 40.0 * c;
        for (int j = 0; j < 33; ++j) {
            const double y = (j - 16) * 0.05;
            line.Points[j] = {y, ultimate * std::tanh(y * 20.0)};
        }
    }
}

// Five stages of 302 stations in three panels, and ten soil layers.
void fillThreePanels(TGraphPlot& g) {
    g.ShowThree = true;
    g.ShowLayers = true;
    g.XCaption = "Deflection";
    g.XUnits = "L";
    g.XCaption2 = "Bending Moment (m-kN)";
    g.XCaption3 = "Shear (kN)";
    g.YCaption = g.YCaption2 = g.YCaption3 = "Depth (m)";
    g.SetUnits(2);
    for (LineList list : {LineList::Lines, LineList::Lines2, LineList::Lines3}) {
        g.SetLineCount(list, 5);
        g.SetPointCount(list, 302);
        for (int s = 0; s < 5; ++s)
            for (int j = 0; j < 302; ++j) {
                const double depth = j * 0.05;
                const double x = (s + 1) * std::sin(depth / 3.0 + static_cast<int>(list)) * 10.0;
                g.Line(list, s).Points[j] = {x, depth};
            }
    }
    g.SetLineCount(LineList::Layers, 12);
    g.SetPointCount(LineList::Layers, 1);
    const int codes[5] = {1, 7, 8, 9, 10};
    const char* names[5] = {" CLAY ", " SAND ", " SILT ", "STRONG ROCK", "WEAK ROCK"};
    for (int i = 0; i < 10; ++i) {
        g.Line(LineList::Layers, i).Points[0] = {double(codes[i % 5]), 1.5 * (i + 1)};
        g.Line(LineList::Layers, i).Name = names[i % 5];
    }
    g.Line(LineList::Layers, 10).Points[0] = {0, 15};
    g.Line(LineList::Layers, 11).Points[0] = {0, 4};
    g.WallLineCount = 10;
}

void repaint(benchmark::State& state, TGraphPlot& g) {
    QImage image(1600, 1000, QImage::Format_RGB32);
    GraphView view = kelda::graphs::makeView(g);
    view.ppiX = view.ppiY = 96;
    for (auto _ : state) {
        QPainter p(&image);
        kelda::graphs::renderGraph(p, g, view, image.rect());
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_RepaintPyCurves(benchmark::State& state) {
    TGraphPlot g;
    fillPyCurves(g);
    repaint(state, g);
}
BENCHMARK(BM_RepaintPyCurves)->Unit(benchmark::kMillisecond);

void BM_RepaintThreePanels(benchmark::State& state) {
    TGraphPlot g;
    fillThreePanels(g);
    repaint(state, g);
}
BENCHMARK(BM_RepaintThreePanels)->Unit(benchmark::kMillisecond);

void BM_KeldaPlotToPng(benchmark::State& state) {
    const std::string out = std::string(P_tmpdir) + "/kelda-plot-bench.png";
    std::vector<std::string> args = {KELDA_PLOT_EXE, KELDA_SOURCE_DIR "/tests/data/golden/three-stages.kl4p",
                                     "--graph",      "deflection",
                                     "--out",        out};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("kelda-plot could not be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("kelda-plot failed");
            break;
        }
    }
    std::remove(out.c_str());
}
BENCHMARK(BM_KeldaPlotToPng)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
