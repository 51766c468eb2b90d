// Loading the plot data file of the largest problem into the eight graphs of
// the main window (LoadPlotData), as after every run and every File Open.
//   largest.kl4d  five construction stages of 302 result points, 300
//                 increments, ten soil layers                  goal <= 5 ms
// The plot file is made once by the engine, through its C++ interface, in a
// temporary folder; the project (soil layers, wall) is read from the same
// data file as the program reads it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "kelda/data/program_data.h"
#include "kelda/engine.h"
#include "kelda/results/plot_loading.h"

namespace {

namespace fs = std::filesystem;

class LargestPlotFile {
public:
    LargestPlotFile() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("kelda-plot-bench-" + std::to_string(rd()));
        fs::create_directories(dir_);
        kelda::RunPaths paths;
        paths.data = std::string(KELDA_BENCH_DATA_DIR) + "/largest.kl4d";
        paths.report = (dir_ / "largest.kl4o").string();
        paths.plot = (dir_ / "largest.kl4p").string();
        paths.notes = (dir_ / "largest.kl4r").string();
        std::ostringstream console; // the soil routines' notes for a terminal
        const kelda::RunSummary summary = kelda::runAnalysis(paths, console);
        if (summary.ending != kelda::RunEnding::Completed)
            error_ = "the engine run failed: " + summary.message;
        plot_ = paths.plot;
        kelda::data::TProgramData project;
        if (const auto read = project.ReadDataFile(paths.data, kelda::data::DataFormat::Format2013); !read)
            error_ = "cannot read largest.kl4d: " + read.message;
        project_ = kelda::results::ProjectForGraphsOf(project);
    }
    ~LargestPlotFile() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::string& error() const { return error_; }
    const std::string& plot() const { return plot_; }
    const kelda::results::ProjectForGraphs& project() const { return project_; }

private:
    fs::path dir_;
    std::string plot_, error_;
    kelda::results::ProjectForGraphs project_;
};

void BM_LoadPlotDataLargest(benchmark::State& state) {
    static const LargestPlotFile file;
    if (!file.error().empty()) {
        state.SkipWithError(file.error().c_str());
        return;
    }
    kelda::results::GraphSet graphs;
    std::string error;
    for (auto _ : state) {
        if (!kelda::results::LoadPlotData(file.plot(), graphs, file.project(), &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(graphs.pltDef.PointCount(kelda::results::LineList::Lines));
    }
    state.counters["sets"] = graphs.pltDef.LineCount(kelda::results::LineList::Lines);
    state.counters["points"] = graphs.pltDef.PointCount(kelda::results::LineList::Lines);
    state.counters["py_curves"] = graphs.pltPY.LineCount(kelda::results::LineList::Lines);
    state.counters["bytes"] = static_cast<double>(fs::file_size(file.plot()));
}
BENCHMARK(BM_LoadPlotDataLargest)->Unit(benchmark::kMillisecond);

} // namespace
