// The curves of a graph as they are drawn, and the data extents the axes are
// scaled over.
//
// A multi-panel graph (deflection, moment and shear side by side) holds one
// curve per result set in each panel; the set's curve in Lines carries its
// name and its Active and Shown flags for all three, so a set hidden or taken
// out is hidden or taken out in every panel, in the legend, on paper and in a
// picture alike. p-y curves may be drawn normalised (p/p_ult against y/y50),
// and open on their working range: from the origin to a few times the
// deflection at which the first curve reaches its ultimate resistance.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "kelda/results/graph_layout.h"
#include "kelda/results/graph_plot.h"

namespace kelda::results {

// One curve of one panel as drawn.
struct DrawnCurve {
    std::vector<TFloatPoint> points;
    int row = 0;       // its legend row: position among the active curves, which gives its style
    bool shown = true; // false: hidden by the user, not drawn anywhere
};

// The active curves of each panel (panel 0 from Lines, 1 and 2 from Lines2
// and Lines3), in the form they are drawn.
std::array<std::vector<DrawnCurve>, 3> drawnCurves(const TGraphPlot& graph);

// The legend rows: the texts of the active curves, with their shown state.
struct LegendRow {
    std::string text;
    bool shown = true;
};
std::vector<LegendRow> legendRows(const TGraphPlot& graph);
// "+ 5 more" under a legend whose graph has curves that are not active;
// empty when every curve is.
std::string moreCurvesText(const TGraphPlot& graph);

// The ultimate resistance of a p-y curve (the largest |p|), the deflection
// at which it is reached (within 5 %) and the deflection y50 at which half of
// it is mobilised, on the side of positive deflection (the other side for a
// curve that has none). Zero when the curve has no resistance.
struct PyCurveScale {
    double pUlt = 0.0;
    double yUlt = 0.0;
    double y50 = 0.0;
};
PyCurveScale pyCurveScale(const std::vector<TFloatPoint>& points);

// The extent of the data of each panel that the axes are first scaled over:
// a depth graph from the top of the wall (0) to its deepest point, its value
// axis over every point and 0; p-y curves over their working range unless the
// full range is asked for; always including 0 on a value axis. Hidden and
// inactive curves count as well, so hiding a curve never rescales a graph.
std::array<PanelRange, 3> dataExtents(const TGraphPlot& graph);

// The marks of the section the graph draws now (by the Plot menu's
// choices), in groups of those that lie so close that their labels would
// touch (`minimumGap` in depth units): a group is drawn as one line at its
// first mark's depth, with the first label above it and the others below.
struct MarkGroup {
    double depth = 0.0;
    std::vector<SectionMark> marks;
};
std::vector<MarkGroup> visibleMarks(const TGraphPlot& graph, double minimumGap);

// The axis titles of a graph's panels: the caption and unit template expanded
// (results::axisTitle), normalised p-y axes titled "y / y₅₀" and "p / pᵤₗₜ".
struct PanelTitles {
    std::string x, y;
};
std::array<PanelTitles, 3> panelTitles(const TGraphPlot& graph);

// A title with the common factor of its labels: "Moment (in-kips)" and "×10³"
// give "Moment (×10³ in-kips)"; a title without units "Moment (×10³)".
std::string titleWithFactor(const std::string& title, const std::string& factor);

} // namespace kelda::results
