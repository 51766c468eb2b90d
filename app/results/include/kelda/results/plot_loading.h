// The plot data file loaded into the program's eight result graphs.
//
// The main window owns one GraphSet; LoadPlotData reads the plot file that
// the engine wrote beside the wall data file (one reader of the format,
// plot_data.h) and fills every graph of the set: the p-y curves of the last
// result set, deflection, moment, shear and soil reaction per set, the
// three-panel view with its soil column, and the earth pressures. What the
// load needs from the project (unit system, short-/long-term, soil layers,
// wall tip and free height) comes in a plain ProjectForGraphs, so that the
// command-line plotter and the tests load without a project object.
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

#include "kelda/results/graph_plot.h"

namespace kelda::data {
class TProgramData;
}

namespace kelda::results {

// One row of the project's soil layer table.
struct SoilBand {
    int type = 1;        // soil type code, 1 soft clay ... 7 weak rock
    double bottom = 0.0; // depth of the layer bottom in the depth axis unit (ft in English, m in SI)
};

struct ProjectForGraphs {
    // The project's unit system: 1 English, 2 SI, 3 other. 0 when no project
    // is at hand: the units flag of the file's first set stands in for it.
    int units = 1;
    bool longTerm = false;      // short-term and long-term analyses (end marker 9)
    std::vector<SoilBand> soil; // the soil layer table, in row order
    double wallTip = 0.0;       // increments x increment length, in the depth axis unit
    double freeHeight = 0.0;    // height above the excavation level, in the depth axis unit
    // The project's title: the name of a single problem's results.
    std::string title;
    // The levels of the section drawn across the depth graphs: the
    // excavation level, the water tables of a wall whose soil is described,
    // restraints, and springs at single nodes (anchors above the excavation
    // level); for a staged project those of every stage, marked with their
    // stage where the stages differ.
    std::vector<SectionMark> marks;
};

// The marks of one stage's (or a single problem's) data, in the depth axis
// unit; `stage` > 0 adds " (stage k)" to their labels.
std::vector<SectionMark> SectionMarksOf(const data::TProgramData& project, int stage = 0);

// What the graphs need from a project. The project holds the increment length
// and the free height in file units (inches in English); the depth axis shows
// feet, so both are divided by 12 there. The soil table holds its depths in
// feet or metres already. A staged project's marks come from every stage's
// block of its data file on disk (the file the analysis read); the other
// values from the stage in memory.
ProjectForGraphs ProjectForGraphsOf(const data::TProgramData& project);

// The main window's eight graph components, with the captions, legend
// prefixes, axis titles and unit templates they carry before any load.
class GraphSet {
public:
    GraphSet();
    GraphSet(const GraphSet&) = delete;
    GraphSet& operator=(const GraphSet&) = delete;

    TGraphPlot pltPY;      // p-y curves of the last set
    TGraphPlot pltDef;     // deflection vs depth, one curve per set
    TGraphPlot pltMom;     // bending moment vs depth
    TGraphPlot pltShear;   // shear vs depth
    TGraphPlot pltSoil;    // soil reaction vs depth
    TGraphPlot pltDMS;     // deflection, moment and shear side by side, soil column
    TGraphPlot pltLD;      // total earth pressure vs depth, one curve per set
    TGraphPlot PltCombine; // total, from soils and from surcharge of set 1

    // The eight in the order above.
    std::array<TGraphPlot*, 8> all();
    // Removes every curve of every graph; the display options stay.
    void clearCurves();
};

// Reads the plot data file `file` into `graphs` (every curve of an earlier
// load is removed first). Returns true when the whole file was read. A file
// that cannot be opened or that ends early or holds a word that is not the
// number its place asks for returns false with `error` naming the problem;
// the graphs then keep what was read before it.
bool LoadPlotData(const std::string& file, GraphSet& graphs, const ProjectForGraphs& project,
                  std::string* error = nullptr);
// The same over the text of a plot file already open.
bool LoadPlotData(std::istream& in, GraphSet& graphs, const ProjectForGraphs& project,
                  std::string* error = nullptr);

// The graphs that the Graphics menu and the result toolbar buttons offer
// after a successful load: each needs a curve of more than one point. The
// three-panel view needs all of deflection, moment and shear; the combined
// earth pressures need nothing beyond the loaded file.
struct GraphAvailability {
    bool pyCurves = false;
    bool deflection = false;
    bool moment = false;
    bool shear = false;
    bool reaction = false;
    bool pressure = false;
    bool combined = false; // the file holds earth-pressure points
};

// The short names of the eight graphs, as kelda-plot takes them and as
// pictures are named ("py", "deflection", ..., "combined"), in the order of
// GraphSet::all().
const std::array<const char*, 8>& GraphNames();
GraphAvailability AvailableGraphs(const GraphSet& graphs);

} // namespace kelda::results
