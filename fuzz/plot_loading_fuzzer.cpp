// Feeds arbitrary text to the loading of a plot data file into the main
// window's eight graphs, as a damaged or hand-edited file would reach it after
// a run or on File Open. Each load must end with success or the reader's
// message, never crash, never let a count read from the text make the graphs
// grow beyond the text's own size, and leave only finite points and unit
// systems of 1 to 3 in the graphs.
#include "kelda/results/plot_loading.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using namespace kelda::results;

void require(bool condition) {
    if (!condition) std::abort();
}

void checkGraph(const TGraphPlot& g, std::size_t size) {
    require(g.Units() >= 1 && g.Units() <= 3);
    for (LineList list : {LineList::Lines, LineList::Layers, LineList::Lines2, LineList::Lines3}) {
        // At most 1000 result sets; every other curve and point costs words.
        require(static_cast<std::size_t>(g.LineCount(list)) <= size + 1000);
        for (const auto& line : g.List(list)) {
            require(line->Points.size() <= size + 1);
            for (const TFloatPoint& p : line->Points) require(std::isfinite(p.X) && std::isfinite(p.Y));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ProjectForGraphs project;
    project.units = 1;
    project.longTerm = size % 2 == 1;
    project.soil = {{1, 2.0}, {4, 5.0}, {9, 7.0}};
    project.wallTip = 10.0;
    project.freeHeight = 4.0;
    GraphSet graphs;
    // Twice into the same graphs: the second load starts from the first's.
    for (int pass = 0; pass < 2; ++pass) {
        std::istringstream in(text);
        std::string error;
        const bool ok = LoadPlotData(in, graphs, project, &error);
        require(ok == error.empty());
        for (TGraphPlot* g : graphs.all()) checkGraph(*g, size);
        const int layers = graphs.pltDMS.LineCount(LineList::Layers);
        require(layers == 0 || layers == 5);
        AvailableGraphs(graphs);
    }
    return 0;
}
