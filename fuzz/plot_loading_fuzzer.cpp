// Feeds arbitrary text to the loading of a plot data file into the main
// window's eight graphs, as a damaged or hand-edited file would reach it after
// a run or on File Open. Each load must end with success or the reader's
// message, never crash, never let a count read from the text make the graphs
// grow beyond a small multiple of the text's own size, and leave only finite
// points and unit systems of 1 to 3 in the graphs.
//
// The mutator knows the file is a stream of numbers whose integers are
// counts: half of its changes set one integer word to a value where a count
// wraps round a size check or leaves the 32- and 64-bit ranges, which random
// byte changes almost never produce.
#include "kelda/results/plot_loading.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// libFuzzer's own mutator; absent (null) when the inputs are replayed without it.
extern "C" __attribute__((weak)) std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size,
                                                              std::size_t maxSize);

namespace {

using namespace kelda::results;

void require(bool condition) {
    if (!condition) std::abort();
}

// The points a graph holds; checks every one on the way.
std::size_t checkGraph(const TGraphPlot& g, std::size_t size) {
    require(g.Units() >= 1 && g.Units() <= 3);
    std::size_t points = 0;
    for (LineList list : {LineList::Lines, LineList::Layers, LineList::Lines2, LineList::Lines3}) {
        // At most 1000 result sets; every other curve and point costs words.
        require(static_cast<std::size_t>(g.LineCount(list)) <= size + 1000);
        for (const auto& line : g.List(list)) {
            points += line->Points.capacity();
            for (const TFloatPoint& p : line->Points) require(std::isfinite(p.X) && std::isfinite(p.Y));
        }
    }
    return points;
}

// Values at which a count wraps round a product with 2, 4, 5 or 8, or leaves
// the 32- and 64-bit ranges.
const char* const kBoundaries[] = {"-1",
                                   "0",
                                   "1",
                                   "2147483647",
                                   "2147483648",
                                   "-2147483649",
                                   "4294967296",
                                   "2305843009213693952",
                                   "3689348814741910324",
                                   "4611686018427387904",
                                   "9223372036854775807",
                                   "-9223372036854775808",
                                   "18446744073709551616"};

bool integerWord(const std::string& w) {
    return !w.empty() && w.find_first_not_of("+-0123456789") == std::string::npos;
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
        std::size_t points = 0;
        for (TGraphPlot* g : graphs.all()) points += checkGraph(*g, size);
        // Every point costs at least two bytes of text (a digit and a blank);
        // seven lists hold each result row, 1000 empty sets cost nothing.
        require(points <= 8 * size + 16);
        const int layers = graphs.pltDMS.LineCount(LineList::Layers);
        require(layers == 0 || layers == 5);
        AvailableGraphs(graphs);
    }
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    if (seed % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    // The integer words of the text, by position.
    std::vector<std::pair<std::size_t, std::size_t>> integers;
    std::size_t i = 0;
    while (i < size) {
        while (i < size && std::isspace(data[i])) ++i;
        const std::size_t start = i;
        while (i < size && !std::isspace(data[i])) ++i;
        if (i > start && integerWord(std::string(reinterpret_cast<const char*>(data) + start, i - start)))
            integers.emplace_back(start, i);
    }
    if (integers.empty()) return LLVMFuzzerMutate(data, size, maxSize);
    const auto [start, end] = integers[(seed / 2) % integers.size()];
    const char* value = kBoundaries[(seed / 2 / integers.size()) % std::size(kBoundaries)];
    std::string text(reinterpret_cast<const char*>(data), size);
    text.replace(start, end - start, value);
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
