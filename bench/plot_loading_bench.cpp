// Loading the plot data file of the largest problem into the eight graphs of
// the main window (LoadPlotData), as after every run and every File Open.
//   largest.kl4d  five construction stages of 302 result points, 300
//                 increments, ten soil layers                  goal <= 5 ms
// and two damaged plot files of the sizes found in the wild, made here:
//   curves (~800 KB)  one p-y curve of 40 000 points beside 40 000 curves of
//                     one point: evening the curves out to equal length
//                     used to ask for 40 001 x 40 000 points (about 25 GB)
//   sets (~250 KB)    a first set of 10 000 result rows, a second announcing
//                     1000 sets: each added curve used to start as long as
//                     the first (seven graphs x 1000 x 10 000 points)
// Their goal is memory: peak resident size <= 100 MB, measured in a child
// process per file (counter peak_rss_MB), and the time of one load.
// The plot file is made once by the engine, through its C++ interface, in a
// temporary folder; the project (soil layers, wall) is read from the same
// data file as the program reads it.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The two damaged files, written in the engine's token order.
std::string curvesFile() {
    std::string t = " 0\n 2 40001\n 1.0 40000\n";
    for (int i = 0; i < 40000; ++i) t += " " + std::to_string(i) + " 1\n";
    for (int i = 0; i < 40000; ++i) t += " 2 1\n 0 0\n";
    t += " 1 2 2\n 0 0 0 0 0\n 1 0 0 0 0\n";
    return t;
}

std::string setsFile() {
    std::string t = " 0\n 2 0\n 2 10000 2\n";
    for (int i = 0; i < 10000; ++i) t += " " + std::to_string(i) + " 1 2 3 4\n";
    t += " 0\n 2 0\n 1000 1 2\n 0 0 0 0 0\n";
    return t;
}

// Loads `text` once in a child process under a 4 GB address-space limit and
// returns the child's peak resident size in MB, or -1 when it did not end
// normally (the limit reached).
double peakResidentMegabytes(const std::string& text) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            const rlimit limit{4UL << 30, 4UL << 30};
            ::setrlimit(RLIMIT_AS, &limit);
            kelda::results::GraphSet graphs;
            std::istringstream in(text);
            kelda::results::LoadPlotData(in, graphs, kelda::results::ProjectForGraphs{});
            std::_Exit(0);
        } catch (...) {
            std::_Exit(3);
        }
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadDamagedPlotFile(benchmark::State& state) {
    const std::string text = state.range(0) == 0 ? curvesFile() : setsFile();
    state.SetLabel(state.range(0) == 0 ? "one long curve, 40000 short" : "10000 rows, then 1000 sets");
    kelda::results::GraphSet graphs;
    for (auto _ : state) {
        std::istringstream in(text);
        benchmark::DoNotOptimize(
            kelda::results::LoadPlotData(in, graphs, kelda::results::ProjectForGraphs{}));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["peak_rss_MB"] = peakResidentMegabytes(text);
}
BENCHMARK(BM_LoadDamagedPlotFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
