// The typical problem analysed through the engine's public C++ interface
// (kelda/engine.h, the shared library), in memory: the data text from a
// stream, the report, plot data and notes into strings, the results and the
// p-y curve each station used gathered into the summary. This is the time a
// C++ program pays for one run; bench/python_bench.py holds the Python
// package's run against it (goal: at most 1.2 times this).

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kelda/engine.h"

namespace {

std::string typicalData() {
    std::ifstream in(std::string(KELDA_BENCH_DATA_DIR) + "/typical.kl4d", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_TypicalThroughInterface(benchmark::State& state) {
    const std::string data = typicalData();
    kelda::SummaryOptions options;
    options.pyCurvesUsed = state.range(0) != 0;
    for (auto _ : state) {
        std::istringstream in(data);
        std::ostringstream report, plot, notes, console;
        const kelda::RunSummary summary = kelda::runAnalysis(in, report, plot, notes, console, options);
        if (summary.ending != kelda::RunEnding::Completed) {
            state.SkipWithError(summary.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(summary.problems.front().stations.data());
    }
}
BENCHMARK(BM_TypicalThroughInterface)->ArgName("py_curves")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
